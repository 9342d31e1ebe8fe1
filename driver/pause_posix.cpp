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

using std::chrono::microseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;
using Duration = steady_clock::duration;

// How the pause waits, in the order it tries them. A container's seccomp
// profile may deny the sleep calls (nanosleep and clock_nanosleep fail with
// EPERM, ENOSYS, EINVAL or even EINTR), and select too; then select, or else
// poll, with nothing to watch, blocks instead. Only where every one fails
// does the pause watch the clock. poll comes last as the one that cannot say
// how long it waited before a signal (below).
enum class Wait { Sleep, Select, Poll, Spin };

// The longest wait of one call (poll counts in an int of milliseconds); the
// loop calls again for the rest.
constexpr std::chrono::milliseconds kLongestWait{INT_MAX};

// What a call did with the wait it was asked: its errno (0 when it waited all
// of it), and how long it waited, where it can tell. The kernel measures that
// on its own clock, which a tool that fakes the time within the process
// cannot step.
struct Outcome {
  int error = 0;
  std::optional<Duration> waited;
};

// A call that was asked `asked` and left `left` of it: what it waited, which
// is nothing where it left it all.
Duration WaitedOf(Duration asked, Duration left) noexcept {
  return std::clamp(asked - left, Duration::zero(), asked);
}

// A call that a filter makes fail with EINTR has waited nothing, and leaves
// what it was given as it was; a signal always leaves nanosleep, and Linux's
// select, less than they were asked. poll says nothing of what remains: a
// denied poll returns at once (within a microsecond), every time, while one
// that a signal interrupts has waited until the signal came, and a signal
// every 100 us still leaves each call most of that. Under a ptrace tracer
// (strace, proot) a denied call takes longer than that, so poll, which only
// that time tells apart, comes after the calls that say what remains: where
// it is taken for a call that waits, the pause is no busier than the spin that
// would follow it. A call that waits nothing this many times in a row is
// taken for one that cannot wait.
constexpr std::chrono::microseconds kNoTime{20};
constexpr int kVainTries = 10;

// The clock that steady_clock reads, but with its failure shown:
// steady_clock::now() would hand back whatever a failed reading left.
std::optional<steady_clock::time_point> ReadClock() noexcept {
  timespec reading{};
  if (::clock_gettime(CLOCK_MONOTONIC, &reading) != 0) {
    return std::nullopt;
  }
  return steady_clock::time_point{
      std::chrono::duration_cast<Duration>(seconds{reading.tv_sec} + nanoseconds{reading.tv_nsec})};
}

// Waits `asked`, at most kLongestWait, as `how` says.
Outcome WaitFor(Wait how, Duration asked) noexcept {
  switch (how) {
    case Wait::Sleep: {
      const auto whole = std::chrono::floor<seconds>(asked);
      timespec wait{static_cast<time_t>(whole.count()),
                    static_cast<long>(nanoseconds{asked - whole}.count())};
      if (::nanosleep(&wait, &wait) == 0) {
        return {0, asked};
      }
      const int error = errno;
      const Duration left =
          std::chrono::duration_cast<Duration>(seconds{wait.tv_sec} + nanoseconds{wait.tv_nsec});
      return {error, error == EINTR ? WaitedOf(asked, left) : Duration::zero()};
    }
    case Wait::Select: {
      const auto given = std::chrono::ceil<microseconds>(asked);
      const auto whole = std::chrono::floor<seconds>(given);
      timeval wait{static_cast<time_t>(whole.count()),
                   static_cast<suseconds_t>((given - whole).count())};
      if (::select(0, nullptr, nullptr, nullptr, &wait) == 0) {
        return {0, asked};
      }
      const int error = errno;
      const Duration left = seconds{wait.tv_sec} + microseconds{wait.tv_usec};
      return {error, error == EINTR ? WaitedOf(asked, left) : Duration::zero()};
    }
    case Wait::Poll: {
      const auto given = std::chrono::ceil<std::chrono::milliseconds>(asked);
      if (::poll(nullptr, 0, static_cast<int>(given.count())) == 0) {
        return {0, asked};
      }
      const int error = errno;
      return {error, error == EINTR ? std::nullopt : std::optional<Duration>{Duration::zero()}};
    }
    case Wait::Spin:
      // Nothing blocks: give the processor to any thread that wants it between
      // two readings of the clock, which tells how long that was.
      static_cast<void>(::sched_yield());
      return {0, std::nullopt};
  }
  return {0, std::nullopt};
}

Wait Next(Wait how) noexcept {
  switch (how) {
    case Wait::Sleep:
      return Wait::Select;
    case Wait::Select:
      return Wait::Poll;
    default:
      return Wait::Spin;
  }
}

}  // namespace

// Every call may end early, through a signal or a failure, so the loop waits
// again for what remains. Each call counts for the longer of what it says it
// waited and what the clock saw, never less than nothing: a clock that steps
// back, as a time-faking tool's monotonic clock can, does not lengthen the
// pause by the step. A clock that fails counts as one that saw no time pass,
// so the pause may grow longer, never shorter; spinning could never end
// without one, so where no call waits, the pause does. A call is left for the
// next one when it fails otherwise than with EINTR, or keeps failing with
// EINTR having waited nothing.
void Pause(std::chrono::milliseconds duration) {
  // The same length as a deadline from a reading would give: none for zero or
  // less, and at most the clock's range.
  Duration rest = PauseEnd(steady_clock::time_point{}, duration).time_since_epoch();
  std::optional<steady_clock::time_point> before = ReadClock();
  Wait how = Wait::Sleep;
  int vain = 0;
  while (rest > Duration::zero()) {
    const Duration asked = std::min<Duration>(rest, kLongestWait);
    const Outcome outcome = WaitFor(how, asked);
    const std::optional<steady_clock::time_point> after = ReadClock();
    std::optional<Duration> seen;
    if (before && after) {
      seen = *after - *before;
    }
    before = after;
    if (how == Wait::Spin && !seen) {
      return;
    }
    // Never less than nothing, whichever way the clock went.
    const Duration waited =
        std::max(outcome.waited.value_or(Duration::zero()), seen.value_or(Duration::zero()));
    rest -= waited;
    const bool waitedNothing =
        outcome.waited ? *outcome.waited == Duration::zero() : waited < kNoTime;
    vain = outcome.error == EINTR && waitedNothing ? vain + 1 : 0;
    if ((outcome.error != 0 && outcome.error != EINTR) || vain == kVainTries) {
      how = Next(how);
      vain = 0;
    }
  }
}
