// SPDX-License-Identifier: MIT
#include <windows.h>

#include "pause.h"

// Sleep counts in clock ticks and may wake a little early; sleeping again for
// whatever is left makes the pause never shorter than asked.
void Pause(std::chrono::milliseconds duration) {
  using std::chrono::steady_clock;
  const steady_clock::time_point end = steady_clock::now() + duration;
  for (auto left = duration; left.count() > 0;
       left = std::chrono::ceil<std::chrono::milliseconds>(end - steady_clock::now())) {
    ::Sleep(static_cast<DWORD>(left.count()));
  }
}
