// SPDX-License-Identifier: MIT
// The program's pause where the usual sleep calls fail, as under a
// container's seccomp profile that lacks them: a filter of the kernel's own
// interface, on a thread of this process, makes nanosleep and clock_nanosleep
// fail with an error of the profile's choosing.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <ostream>
#include <system_error>
#include <thread>
#include <vector>

#include "pause.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::steady_clock;

constexpr milliseconds kPause{250};

// In milliseconds, as the failure messages give them.
double InMilliseconds(nanoseconds span) {
  return std::chrono::duration<double, std::milli>{span}.count();
}

// CPU time that the calling thread has used so far.
nanoseconds ThreadCpuTime() {
  timespec time{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return std::chrono::seconds{time.tv_sec} + nanoseconds{time.tv_nsec};
}

const std::vector<long> kSleepCalls = {
#if defined(SYS_nanosleep)
    SYS_nanosleep,
#endif
    SYS_clock_nanosleep};

std::vector<long> SleepAndPollCalls() {
  std::vector<long> calls = kSleepCalls;
  calls.push_back(SYS_ppoll);
#if defined(SYS_poll)
  calls.push_back(SYS_poll);
#endif
  return calls;
}

// Makes the system calls `calls` fail with `error` on the calling thread and
// every thread that it starts, for good. The filter looks at the call's number
// only: it is a test's, not a guard.
bool DenyOnThisThread(const std::vector<long>& calls, int error) {
  const auto instruction = [](unsigned code, std::size_t jumpIfTrue, std::uint32_t operand) {
    return sock_filter{static_cast<std::uint16_t>(code), static_cast<std::uint8_t>(jumpIfTrue), 0,
                       operand};
  };
  std::vector<sock_filter> filter{
      instruction(BPF_LD | BPF_W | BPF_ABS, 0, offsetof(seccomp_data, nr))};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    // A match skips the other comparisons and the "allow".
    filter.push_back(instruction(BPF_JMP | BPF_JEQ | BPF_K, calls.size() - i,
                                 static_cast<std::uint32_t>(calls[i])));
  }
  filter.push_back(instruction(BPF_RET | BPF_K, 0, SECCOMP_RET_ALLOW));
  filter.push_back(
      instruction(BPF_RET | BPF_K, 0,
                  SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)));
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  // NOLINTBEGIN(cppcoreguidelines-pro-type-vararg): the kernel's interface
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
  // NOLINTEND(cppcoreguidelines-pro-type-vararg)
}

struct Denial {
  const char* name;
  std::vector<long> calls;  // the system calls that fail
  int error;                // with this errno
  bool pollWorks;           // so that the pause can still block
};

void PrintTo(const Denial& denial, std::ostream* out) {
  *out << denial.name << " (errno " << denial.error << ")";
}

class PauseWhere : public ::testing::TestWithParam<Denial> {};

TEST_P(PauseWhere, StillLastsTheDurationAsked) {
  const Denial& denial = GetParam();
  std::thread filtered([&denial] {
    ASSERT_TRUE(DenyOnThisThread(denial.calls, denial.error))
        << "seccomp filter: " << std::generic_category().message(errno);
    const timespec millisecond{0, 1000000};
    ASSERT_EQ(::nanosleep(&millisecond, nullptr), -1) << "the filter lets nanosleep through";
    ASSERT_EQ(errno, denial.error) << "nanosleep's errno";

    const steady_clock::time_point start = steady_clock::now();
    const nanoseconds cpuAtStart = ThreadCpuTime();
    Pause(kPause);
    const double paused = InMilliseconds(steady_clock::now() - start);
    const double cpu = InMilliseconds(ThreadCpuTime() - cpuAtStart);

    EXPECT_GE(paused, InMilliseconds(kPause)) << "milliseconds paused, and asked";
    if (denial.pollWorks) {
      // It blocks in another call instead of watching the clock.
      EXPECT_LT(cpu, InMilliseconds(kPause / 4))
          << "milliseconds of CPU time, and a quarter of the " << kPause.count() << " ms pause";
    }
  });
  filtered.join();
}

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseWhere,
    ::testing::Values(Denial{"SleepFailsWithEPERM", kSleepCalls, EPERM, true},
                      Denial{"SleepFailsWithENOSYS", kSleepCalls, ENOSYS, true},
                      Denial{"SleepFailsWithEINVAL", kSleepCalls, EINVAL, true},
                      Denial{"SleepAndPollFail", SleepAndPollCalls(), EPERM, false}),
    [](const auto& test) { return std::string{test.param.name}; });

}  // namespace
