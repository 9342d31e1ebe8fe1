// SPDX-License-Identifier: MIT
#ifndef NURVASK_PAUSE_H
#define NURVASK_PAUSE_H

#include <chrono>

// Blocks the calling thread for at least `duration`, whatever the platform's
// sleep call does meanwhile: Windows sleeps to a deadline on the steady clock;
// POSIX counts what each call says it waited, so that neither a call cut short
// or denied nor a clock that steps back changes the length. Takes any
// duration: zero or less returns at once, and one that would end past the
// steady clock's range waits to the end of the clock (for ever, in practice).
void Pause(std::chrono::milliseconds duration);

// The deadline of a pause of `duration` from `start`: `start` itself for a
// duration of zero or less, and the clock's last instant for one that would
// overflow it.
inline std::chrono::steady_clock::time_point PauseEnd(std::chrono::steady_clock::time_point start,
                                                      std::chrono::milliseconds duration) noexcept {
  using std::chrono::steady_clock;
  if (duration <= std::chrono::milliseconds::zero()) {
    return start;
  }
  // Compared in whole milliseconds, which cannot overflow.
  const auto room =
      std::chrono::floor<std::chrono::milliseconds>(steady_clock::time_point::max() - start);
  return duration <= room ? start + duration : steady_clock::time_point::max();
}

#endif  // NURVASK_PAUSE_H
