// SPDX-License-Identifier: MIT
// A DLL that, once armed, misbehaves as it is unloaded at exit, after the
// program's main has returned: it ends the process with a status of its
// choice, writes through a null pointer, or raises an exception.
#include <windows.h>

namespace {
enum class OnDetach { Nothing, Exit, AccessViolation, Raise };
OnDetach onDetach = OnDetach::Nothing;
DWORD code = 0;
int* volatile nowhere = nullptr;
}  // namespace

extern "C" __declspec(dllexport) void ExitOnDetach(UINT status) {
  onDetach = OnDetach::Exit;
  code = status;
}

extern "C" __declspec(dllexport) void FaultOnDetach() { onDetach = OnDetach::AccessViolation; }

extern "C" __declspec(dllexport) void RaiseOnDetach(DWORD exception) {
  onDetach = OnDetach::Raise;
  code = exception;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_DETACH) {
    switch (onDetach) {
      case OnDetach::Exit:
        ExitProcess(code);
      case OnDetach::AccessViolation:
        *nowhere = 1;
        break;
      case OnDetach::Raise:
        RaiseException(code, 0, 0, nullptr);
        break;
      case OnDetach::Nothing:
        break;
    }
  }
  return TRUE;
}
