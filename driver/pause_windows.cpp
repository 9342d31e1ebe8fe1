// SPDX-License-Identifier: MIT
#include <windows.h>

#include "pause.h"

// Sleep counts in clock ticks and may wake a little early, so it is called
// again until the end is reached: the pause is never shorter than asked.
void Pause(std::chrono::milliseconds duration) {
  using std::chrono::steady_clock;
  const steady_clock::time_point end = steady_clock::now() + duration;
  for (steady_clock::time_point now = steady_clock::now(); now < end; now = steady_clock::now()) {
    ::Sleep(static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(end - now).count()));
  }
}
