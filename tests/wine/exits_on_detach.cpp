// SPDX-License-Identifier: MIT
// A DLL that, once armed, ends the process with a status of its choice as it
// is unloaded at exit, after the program's main has returned.
#include <windows.h>

namespace {
UINT statusOnDetach = 0;
bool armed = false;
}  // namespace

extern "C" __declspec(dllexport) void ExitOnDetach(UINT status) {
  statusOnDetach = status;
  armed = true;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_DETACH && armed) {
    ExitProcess(statusOnDetach);
  }
  return TRUE;
}
