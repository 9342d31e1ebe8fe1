// SPDX-License-Identifier: MIT
#include <windows.h>

// The loader calls this on process and thread attach and detach. The record is
// static storage that the loader has already zero-filled, and nothing else needs
// setting up or tearing down, so every call succeeds without touching it.
// The C runtime's start-up code calls it by its plain name, DllMain, which C
// linkage gives it.
extern "C" BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) {
  return TRUE;
}
