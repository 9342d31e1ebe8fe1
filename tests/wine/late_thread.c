/* SPDX-License-Identifier: MIT */
/* Starts threads and returns from main at once, so that the process may end
   while they are still starting: late_thread [THREADS]. Plain C on the Win32
   API, nothing of Kestrane's (see reproduce-exit-crash). */
#include <stdlib.h>
#include <windows.h>

static DWORD WINAPI Idle(LPVOID unused) {
  (void)unused;
  return 0;
}

int main(int argc, char **argv) {
  int threads = argc > 1 ? atoi(argv[1]) : 1;
  for (int i = 0; i < threads; ++i) {
    HANDLE thread = CreateThread(NULL, 0, Idle, NULL, 0, NULL);
    if (thread != NULL) {
      CloseHandle(thread);
    }
  }
  return 0;
}
