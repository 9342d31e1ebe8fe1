// SPDX-License-Identifier: MIT
#include <poll.h>
#include <sched.h>
#include <sys/select.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <optional>

#include "pause.h"

namespace {

using std::chrono::nanoseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

// How the pause waits, in the order it tries them. A container's seccomp
// profile may deny the sleep calls (nanosleep and clock_nanosleep fail with
// EPERM, ENOSYS, EINVAL or even EINTR), or poll too; then poll, or select,
// with nothing to watch blocks as well. Only where every one fails does the
// pause watch the clock.
enum class Wait { Sleep, Poll, Select, Spin };

// The longest wait of one call (poll counts in an int of milliseconds); the
// loop calls again for the rest.
constexpr std::chrono::milliseconds kLongestWait{INT_MAX};

// A call that a filter makes fail with EINTR returns at once (within a
// microsecond), every time; one that a signal interrupts has waited until the
// signal came, and a signal every 100 us still leaves each call most of that.
// Cut short this soon, this many times in a row, a call is taken for one that
// cannot wait.
constexpr std::chrono::microseconds kNoTime{20};
constexpr int kVainTries = 10;

// The clock that steady_clock reads, but with its failure shown:
// steady_clock::now() would hand back whatever a failed reading left.
std::optional<steady_clock::time_point> ReadClock() noexcept {
  timespec reading{};
  if (::clock_gettime(CLOCK_MONOTONIC, &reading) != 0) {
    return std::nullopt;
  }
  return steady_clock::time_point{std::chrono::duration_cast<steady_clock::duration>(
      seconds{reading.tv_sec} + nanoseconds{reading.tv_nsec})};
}

// Waits up to `rest`, at most kLongestWait, as `how` says. 0 when it waited all
// of it, or else the call's errno; after EINTR, nanosleep leaves in `rest`
// what remains (a denied call leaves it as it was).
int WaitFor(Wait how, steady_clock::duration& rest) noexcept {
  switch (how) {
    case Wait::Sleep: {
      const auto whole = std::chrono::floor<seconds>(rest);
      timespec wait{static_cast<time_t>(whole.count()),
                    static_cast<long>(nanoseconds{rest - whole}.count())};
      if (::nanosleep(&wait, &wait) == 0) {
        return 0;
      }
      const int error = errno;
      if (error == EINTR) {
        rest = std::chrono::duration_cast<steady_clock::duration>(seconds{wait.tv_sec} +
                                                                  nanoseconds{wait.tv_nsec});
      }
      return error;
    }
    case Wait::Poll: {
      const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(rest);
      return ::poll(nullptr, 0, static_cast<int>(milliseconds.count())) == 0 ? 0 : errno;
    }
    case Wait::Select: {
      const auto microseconds = std::chrono::ceil<std::chrono::microseconds>(rest);
      const auto whole = std::chrono::floor<seconds>(microseconds);
      timeval wait{static_cast<time_t>(whole.count()),
                   static_cast<suseconds_t>((microseconds - whole).count())};
      return ::select(0, nullptr, nullptr, nullptr, &wait) == 0 ? 0 : errno;
    }
    case Wait::Spin:
      // Nothing blocks: give the processor to any thread that wants it between
      // two readings of the clock.
      static_cast<void>(::sched_yield());
      return 0;  // the clock tells how long that was
  }
  return 0;
}

Wait Next(Wait how) noexcept {
  switch (how) {
    case Wait::Sleep:
      return Wait::Poll;
    case Wait::Poll:
      return Wait::Select;
    default:
      return Wait::Spin;
  }
}

// Without a clock only the calls can say how long they waited: nanosleep
// leaves what remains after a signal, and a call that returns 0 has waited all
// it was asked. Any other interruption counts as no time at all, so the pause
// may grow longer, never shorter. Spinning could never end, so where no call
// waits, the pause does.
void PauseWithoutClock(steady_clock::duration rest) noexcept {
  for (Wait how = Wait::Sleep; how != Wait::Spin; how = Next(how)) {
    int vain = 0;
    while (rest > steady_clock::duration::zero() && vain < kVainTries) {
      const steady_clock::duration asked = std::min<steady_clock::duration>(rest, kLongestWait);
      steady_clock::duration left = asked;
      const int error = WaitFor(how, left);
      if (error != 0 && error != EINTR) {
        break;
      }
      rest -= error == 0 ? asked : asked - left;
      vain = error == 0 || left != asked ? 0 : vain + 1;
    }
  }
}

}  // namespace

// Every call may end early, through a signal or a failure, so the loop reads
// the clock after each and waits again for the rest. A signal only shortens
// one wait; a call fails for good when it fails otherwise, or keeps failing
// with EINTR at once.
void Pause(std::chrono::milliseconds duration) {
  const std::optional<steady_clock::time_point> start = ReadClock();
  if (!start) {
    // The same length as from a reading: none for zero or less, and at most
    // the clock's range.
    PauseWithoutClock(PauseEnd(steady_clock::time_point{}, duration).time_since_epoch());
    return;
  }
  steady_clock::time_point now = *start;
  const steady_clock::time_point end = PauseEnd(now, duration);
  Wait how = Wait::Sleep;
  int vain = 0;
  while (now < end) {
    steady_clock::duration rest = std::min<steady_clock::duration>(end - now, kLongestWait);
    const int error = WaitFor(how, rest);
    const steady_clock::time_point before = now;
    const std::optional<steady_clock::time_point> reading = ReadClock();
    if (!reading) {
      PauseWithoutClock(end - before);
      return;
    }
    now = *reading;
    vain = error == EINTR && now - before < kNoTime ? vain + 1 : 0;
    if ((error != 0 && error != EINTR) || vain == kVainTries) {
      how = Next(how);
      vain = 0;
    }
  }
}
