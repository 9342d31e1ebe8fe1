// SPDX-License-Identifier: MIT
// Crashes with an access violation, as a fault of the project's own code
// would: in main, or once main has returned, in a static object's destructor.
//   kestrane_wine_crash main|exit
#include <cstring>

namespace {

int* volatile nowhere = nullptr;
bool crashAtExit = false;

struct CrashesAtExit {
  CrashesAtExit() = default;
  CrashesAtExit(const CrashesAtExit&) = delete;
  CrashesAtExit& operator=(const CrashesAtExit&) = delete;
  ~CrashesAtExit() {
    if (crashAtExit) {
      *nowhere = 1;
    }
  }
} atExit;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "exit") == 0) {
    crashAtExit = true;
    return 0;
  }
  *nowhere = 1;
  return 0;
}
