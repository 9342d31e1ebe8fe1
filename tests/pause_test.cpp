// SPDX-License-Identifier: MIT
// The program's pause, timed around the call itself: the process's start-up
// cannot hide a pause that ends early.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <ctime>
#endif

#include <chrono>
#include <cstdint>
#include <string>

#include "pause.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::steady_clock;

// CPU time that this process has used so far, in user and kernel mode.
nanoseconds ProcessCpuTime() {
#if defined(_WIN32)
  FILETIME created{};
  FILETIME exited{};
  FILETIME kernel{};
  FILETIME user{};
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  const auto ticks = [](const FILETIME& time) {  // of 100 ns
    return (std::uint64_t{time.dwHighDateTime} << 32U) | time.dwLowDateTime;
  };
  return nanoseconds{100 * (ticks(kernel) + ticks(user))};
#else
  timespec time{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
  return std::chrono::seconds{time.tv_sec} + nanoseconds{time.tv_nsec};
#endif
}

class PauseFor : public ::testing::TestWithParam<milliseconds> {};

TEST_P(PauseFor, BlocksAtLeastTheDurationAsked) {
  const steady_clock::time_point start = steady_clock::now();
  const nanoseconds cpuAtStart = ProcessCpuTime();
  Pause(GetParam());
  EXPECT_GE(steady_clock::now() - start, GetParam());
  // Blocked, not busy: a loop that watches the clock would spend about the
  // whole pause on the CPU.
  EXPECT_LT(ProcessCpuTime() - cpuAtStart, GetParam() / 4 + milliseconds{20});
}

// Around a Windows clock tick (15.6 ms), and the program's own pause.
INSTANTIATE_TEST_SUITE_P(Pause, PauseFor,
                         ::testing::Values(milliseconds{1}, milliseconds{15}, milliseconds{16},
                                           milliseconds{17}, milliseconds{250}, milliseconds{3000}),
                         [](const auto& test) {
                           return std::to_string(test.param.count()) + "ms";
                         });

}  // namespace
