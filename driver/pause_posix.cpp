// SPDX-License-Identifier: MIT
#include <poll.h>
#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>

#include "pause.h"

namespace {

using std::chrono::steady_clock;

// How the pause waits, in the order it tries them. A container's seccomp
// profile may deny the sleep calls (nanosleep and clock_nanosleep fail with
// EPERM, ENOSYS or EINVAL); poll with no descriptors then blocks as well.
enum class Wait { Sleep, Poll, Spin };

// The longest wait of one call (poll counts in an int of milliseconds); the
// loop calls again for the rest.
constexpr std::chrono::milliseconds kLongestWait{INT_MAX};

// Waits up to `span` as `how` says. False when that call cannot wait: it
// failed for a reason other than a signal, and will fail again.
bool WaitFor(Wait how, steady_clock::duration span) noexcept {
  switch (how) {
    case Wait::Sleep: {
      const auto seconds = std::chrono::floor<std::chrono::seconds>(span);
      const timespec wait{static_cast<time_t>(seconds.count()),
                          static_cast<long>(std::chrono::nanoseconds{span - seconds}.count())};
      return ::nanosleep(&wait, nullptr) == 0 || errno == EINTR;
    }
    case Wait::Poll: {
      const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(span);
      return ::poll(nullptr, 0, static_cast<int>(milliseconds.count())) == 0 || errno == EINTR;
    }
    case Wait::Spin:
      // Nothing blocks: give the processor to any thread that wants it between
      // two readings of the clock.
      static_cast<void>(::sched_yield());
      return true;
  }
  return true;
}

}  // namespace

// Every call may end early, through a signal or a failure, so the loop reads
// the clock after each and waits again for the rest.
void Pause(std::chrono::milliseconds duration) {
  const steady_clock::time_point start = steady_clock::now();
  const steady_clock::time_point end = PauseEnd(start, duration);
  Wait how = Wait::Sleep;
  for (steady_clock::time_point now = start; now < end; now = steady_clock::now()) {
    const steady_clock::duration span = std::min<steady_clock::duration>(end - now, kLongestWait);
    if (!WaitFor(how, span)) {
      how = how == Wait::Sleep ? Wait::Poll : Wait::Spin;
    }
  }
}
