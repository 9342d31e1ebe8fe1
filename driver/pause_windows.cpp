// SPDX-License-Identifier: MIT
#include <windows.h>

#include <algorithm>
#include <chrono>

#include "pause.h"

namespace {

// The longest wait of one Sleep, which takes a DWORD of milliseconds and
// reads its largest value, INFINITE, as no end at all.
constexpr std::chrono::milliseconds kLongestSleep{INFINITE - 1};

}  // namespace

// Sleep counts in clock ticks and may wake a little early, so it is called
// again until the end is reached: the pause is never shorter than asked.
void Pause(std::chrono::milliseconds duration) {
  using std::chrono::steady_clock;
  const steady_clock::time_point start = steady_clock::now();
  const steady_clock::time_point end = PauseEnd(start, duration);
  for (steady_clock::time_point now = start; now < end; now = steady_clock::now()) {
    const auto rest = std::chrono::ceil<std::chrono::milliseconds>(end - now);
    ::Sleep(static_cast<DWORD>(std::min(rest, kLongestSleep).count()));
  }
}
