// SPDX-License-Identifier: MIT
// Preloaded into the program by a test (LD_PRELOAD): a handler for SIGALRM
// without SA_RESTART, which the program itself never installs, so that the
// signal cuts a blocked call short with EINTR instead of ending the program.
#include <csignal>

namespace {

void Ignore(int /*signal*/) {}

[[gnu::constructor]] void HandleSigalrm() {
  struct sigaction action {};
  action.sa_handler = Ignore;
  ::sigaction(SIGALRM, &action, nullptr);
}

}  // namespace
