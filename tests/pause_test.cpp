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

// In milliseconds, as the failure messages give them.
double InMilliseconds(nanoseconds span) {
  return std::chrono::duration<double, std::milli>{span}.count();
}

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

// The grain of the CPU time above. Windows counts it in clock ticks of
// 15.625 ms (and Wine in steps of 10 ms or more). Linux counts nanoseconds,
// but under qemu-user the process's time is also that of the emulator's own
// threads and of its translating the code (about half a millisecond at
// first, where a native pause takes some 0.03 ms, and several times that on
// a loaded machine).
#if defined(_WIN32)
constexpr milliseconds kCpuTimeGrain{16};
#elif defined(KESTRANE_TESTS_UNDER_EMULATOR)
constexpr milliseconds kCpuTimeGrain{2};
#else
constexpr milliseconds kCpuTimeGrain{1};
#endif

class PauseFor : public ::testing::TestWithParam<milliseconds> {};

TEST_P(PauseFor, BlocksAtLeastTheDurationAsked) {
  const milliseconds asked = GetParam();
  const steady_clock::time_point start = steady_clock::now();
  const nanoseconds cpuAtStart = ProcessCpuTime();
  Pause(asked);
  const double paused = InMilliseconds(steady_clock::now() - start);
  const double cpu = InMilliseconds(ProcessCpuTime() - cpuAtStart);

  EXPECT_GE(paused, InMilliseconds(asked)) << "milliseconds paused, and asked";
  // Blocked, not busy: a loop that watches the clock spends about the whole
  // pause on the CPU, a blocked one next to nothing. A quarter of the pause
  // tells them apart where it spans at least three grains of the CPU clock,
  // so that a blocked pause charged a whole grain at each end stays under it.
  // Shorter pauses (the ones around a Windows clock tick) are too short to
  // measure so, and only their length is checked.
  if (asked / 4 >= 3 * kCpuTimeGrain) {
    EXPECT_LT(cpu, InMilliseconds(asked / 4))
        << "milliseconds of CPU time, and a quarter of the " << asked.count() << " ms pause";
  }
}

// Around a Windows clock tick (15.6 ms), and the program's own pause.
INSTANTIATE_TEST_SUITE_P(Pause, PauseFor,
                         ::testing::Values(milliseconds{1}, milliseconds{15}, milliseconds{16},
                                           milliseconds{17}, milliseconds{250}, milliseconds{3000}),
                         [](const auto& test) {
                           return std::to_string(test.param.count()) + "ms";
                         });

// The deadline neither overflows nor comes before the start.
TEST(PauseEnd, StaysInTheClocksRange) {
  const steady_clock::time_point now = steady_clock::now();
  EXPECT_TRUE(PauseEnd(now, milliseconds{3000}) == now + milliseconds{3000});
  EXPECT_TRUE(PauseEnd(now, milliseconds::zero()) == now);
  EXPECT_TRUE(PauseEnd(now, milliseconds::min()) == now);
  EXPECT_TRUE(PauseEnd(now, milliseconds::max()) == steady_clock::time_point::max());
  const auto room = std::chrono::floor<milliseconds>(steady_clock::time_point::max() - now);
  EXPECT_TRUE(PauseEnd(now, room) == now + room);
  EXPECT_TRUE(PauseEnd(now, room + milliseconds{1}) == steady_clock::time_point::max());
}

}  // namespace
