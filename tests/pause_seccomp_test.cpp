// SPDX-License-Identifier: MIT
// The program's pause where system calls fail, as under a container's seccomp
// profile that lacks them: a filter of the kernel's own interface, on a thread
// of this process, makes the calls that a case names fail with an error of the
// profile's choosing, and traps sched_yield to count how often the pause
// gives up the processor instead of blocking.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "pause.h"

namespace {

using std::chrono::microseconds;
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

using Calls = std::vector<long>;

Calls Join(std::initializer_list<Calls> parts) {
  Calls calls;
  for (const Calls& part : parts) {
    calls.insert(calls.end(), part.begin(), part.end());
  }
  return calls;
}

// The calls that block for a time without a descriptor to watch, by family.
const Calls kSleepCalls = {
#if defined(SYS_nanosleep)
    SYS_nanosleep,
#endif
    SYS_clock_nanosleep};
const Calls kPollCalls = {
#if defined(SYS_poll)
    SYS_poll,
#endif
    SYS_ppoll};
const Calls kSelectCalls = {
#if defined(SYS_select)
    SYS_select,
#endif
    SYS_pselect6};
const Calls kClockCalls = {SYS_clock_gettime};

// Makes the system calls `denied` fail with `error`, and sched_yield raise
// SIGSYS, on the calling thread and every thread that it starts, for good.
// The filter looks at the call's number only: it is a test's, not a guard.
bool FilterThisThread(const Calls& denied, int error) {
  const auto instruction = [](unsigned code, std::size_t jumpIfTrue, std::uint32_t operand) {
    return sock_filter{static_cast<std::uint16_t>(code), static_cast<std::uint8_t>(jumpIfTrue), 0,
                       operand};
  };
  std::vector<sock_filter> filter{
      instruction(BPF_LD | BPF_W | BPF_ABS, 0, offsetof(seccomp_data, nr))};
  // A match skips the other comparisons, the one for sched_yield and the
  // "allow" and "trap" that follow it.
  for (std::size_t i = 0; i < denied.size(); ++i) {
    filter.push_back(instruction(BPF_JMP | BPF_JEQ | BPF_K, denied.size() - i + 2,
                                 static_cast<std::uint32_t>(denied[i])));
  }
  filter.push_back(instruction(BPF_JMP | BPF_JEQ | BPF_K, 1, SYS_sched_yield));
  filter.push_back(instruction(BPF_RET | BPF_K, 0, SECCOMP_RET_ALLOW));
  filter.push_back(instruction(BPF_RET | BPF_K, 0, SECCOMP_RET_TRAP));
  filter.push_back(
      instruction(BPF_RET | BPF_K, 0,
                  SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)));
  const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  // NOLINTBEGIN(cppcoreguidelines-pro-type-vararg): the kernel's interface
  // Set through prctl, which valgrind passes on (it knows no seccomp call).
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
  // NOLINTEND(cppcoreguidelines-pro-type-vararg)
}

std::atomic<int> yields{0};         // sched_yield calls, trapped
std::atomic<int> interruptions{0};  // signals handled

void CountYield(int /*signal*/, siginfo_t* info, void* /*context*/) {
  if (info->si_syscall == SYS_sched_yield) {
    ++yields;
  }
}

void CountInterruption(int /*signal*/) { ++interruptions; }

// A handler for `signal` while it lives, without SA_RESTART: a signal then
// cuts every blocking call short with EINTR.
class Handling {
 public:
  Handling(int signal, void (*handler)(int)) : signal_{signal} {
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigaction(signal_, &action, &previous_);
  }
  Handling(int signal, void (*handler)(int, siginfo_t*, void*)) : signal_{signal} {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO;
    ::sigaction(signal_, &action, &previous_);
  }
  Handling(const Handling&) = delete;
  Handling& operator=(const Handling&) = delete;
  Handling(Handling&&) = delete;
  Handling& operator=(Handling&&) = delete;
  ~Handling() { ::sigaction(signal_, &previous_, nullptr); }

 private:
  int signal_;
  struct sigaction previous_ {};
};

struct Sandbox {
  const char* name;
  Calls denied;              // the system calls that fail
  int error;                 // with this errno
  microseconds signalEvery;  // SIGUSR1 to the pausing thread this often; zero for never
  bool blocks;               // some call can still wait
};

void PrintTo(const Sandbox& sandbox, std::ostream* out) {
  *out << sandbox.name << " (errno " << sandbox.error << ")";
}

// Pauses under `sandbox`'s filter, on the calling thread, and gives the
// length of the pause and the CPU time that it took, in milliseconds.
void PauseUnder(const Sandbox& sandbox, double& pausedFor, double& cpu) {
  ASSERT_TRUE(FilterThisThread(sandbox.denied, sandbox.error))
      << "seccomp filter: " << std::generic_category().message(errno);
  static_cast<void>(::sched_yield());
  ASSERT_EQ(yields, 1) << "sched_yield calls trapped by the filter, of 1";
  yields = 0;
  if (std::count(sandbox.denied.begin(), sandbox.denied.end(), SYS_clock_nanosleep) != 0) {
    const timespec millisecond{0, 1000000};
    ASSERT_EQ(::nanosleep(&millisecond, nullptr), -1) << "the filter lets nanosleep through";
    ASSERT_EQ(errno, sandbox.error) << "nanosleep's errno";
  }

  const steady_clock::time_point start = steady_clock::now();
  const nanoseconds cpuAtStart = ThreadCpuTime();
  Pause(kPause);
  pausedFor = InMilliseconds(steady_clock::now() - start);
  cpu = InMilliseconds(ThreadCpuTime() - cpuAtStart);
}

// Sends SIGUSR1 to `thread` every `every` until `done`, unless `every` is zero.
void SignalUntil(std::thread& thread, microseconds every, const std::atomic<bool>& done) {
  if (every == microseconds::zero()) {
    return;
  }
  // Without the default slack of 50 us on each of its sleeps.
  // NOLINTBEGIN(cppcoreguidelines-pro-type-vararg): the kernel's interface
  const int slack = ::prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  ::prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
  while (!done) {
    ::pthread_kill(thread.native_handle(), SIGUSR1);
    std::this_thread::sleep_for(every);
  }
  ::prctl(PR_SET_TIMERSLACK, slack, 0, 0, 0);
  // NOLINTEND(cppcoreguidelines-pro-type-vararg)
}

class PauseWhere : public ::testing::TestWithParam<Sandbox> {};

TEST_P(PauseWhere, StillLastsTheDurationAskedAndBlocksIfAnyCallCan) {
  const Sandbox& sandbox = GetParam();
  const Handling trap{SIGSYS, CountYield};
  const Handling interrupt{SIGUSR1, CountInterruption};
  yields = 0;
  interruptions = 0;
  std::atomic<bool> paused{false};
  double pausedFor = 0;
  double cpu = 0;
  std::thread filtered([&sandbox, &paused, &pausedFor, &cpu] {
    PauseUnder(sandbox, pausedFor, cpu);
    paused = true;
  });
  SignalUntil(filtered, sandbox.signalEvery, paused);
  filtered.join();
  if (HasFatalFailure()) {
    return;
  }

  EXPECT_GE(pausedFor, InMilliseconds(kPause)) << "milliseconds paused, and asked";
  if (sandbox.signalEvery > microseconds::zero()) {
    EXPECT_GT(interruptions, 0) << "signals handled";
  }
  if (sandbox.blocks) {
    // It blocks in another call instead of watching the clock.
    EXPECT_LT(cpu, InMilliseconds(kPause / 4))
        << "milliseconds of CPU time, and a quarter of the " << kPause.count() << " ms pause";
    EXPECT_EQ(yields, 0) << "sched_yield calls, where a call can block";
  } else {
    // It watches the clock, but lets other threads run meanwhile.
    EXPECT_GT(yields, 0) << "sched_yield calls, where nothing blocks";
  }
}

constexpr microseconds kNever{0};
constexpr microseconds kEvery10Milliseconds{10000};
constexpr microseconds kEvery100Microseconds{100};

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseWhere,
    ::testing::Values(
        Sandbox{"SleepFailsWithEPERM", kSleepCalls, EPERM, kNever, true},
        Sandbox{"SleepFailsWithENOSYS", kSleepCalls, ENOSYS, kNever, true},
        Sandbox{"SleepFailsWithEINVAL", kSleepCalls, EINVAL, kNever, true},
        Sandbox{"SleepFailsWithEINTR", kSleepCalls, EINTR, kNever, true},
        Sandbox{"SleepAndPollFailWithEPERM", Join({kSleepCalls, kPollCalls}), EPERM, kNever, true},
        Sandbox{"SleepAndPollFailWithENOSYS", Join({kSleepCalls, kPollCalls}), ENOSYS, kNever,
                true},
        Sandbox{"SleepAndPollFailWithEINTR", Join({kSleepCalls, kPollCalls}), EINTR, kNever, true},
        Sandbox{"EveryWaitFailsWithEPERM", Join({kSleepCalls, kPollCalls, kSelectCalls}), EPERM,
                kNever, false},
        Sandbox{"EveryWaitFailsWithEINTR", Join({kSleepCalls, kPollCalls, kSelectCalls}), EINTR,
                kNever, false},
        // A signal shortens one wait, and leaves the call that waits as it was.
        Sandbox{"OnlySleepWorksAndSignalsEvery10ms", Join({kPollCalls, kSelectCalls}), EINTR,
                kEvery10Milliseconds, true},
        Sandbox{"OnlyPollWorksAndSignalsEvery10ms", Join({kSleepCalls, kSelectCalls}), EINTR,
                kEvery10Milliseconds, true},
        Sandbox{"OnlySelectWorksAndSignalsEvery10ms", Join({kSleepCalls, kPollCalls}), EINTR,
                kEvery10Milliseconds, true},
        Sandbox{"OnlySleepWorksAndSignalsEvery100us", Join({kPollCalls, kSelectCalls}), EINTR,
                kEvery100Microseconds, true}),
    [](const auto& test) { return std::string{test.param.name}; });

// Pauses under `sandbox`'s filter, on the calling thread, if that denies the
// clock, as `clockDenied` then says.
void PauseUnderWithoutClock(const Sandbox& sandbox, bool& clockDenied) {
  ASSERT_TRUE(FilterThisThread(sandbox.denied, sandbox.error))
      << "seccomp filter: " << std::generic_category().message(errno);
  timespec reading{};
  clockDenied = ::clock_gettime(CLOCK_MONOTONIC, &reading) != 0;
  if (clockDenied) {
    Pause(kPause);
  }
}

// clock_gettime reads the monotonic clock in the vDSO, without the system
// call, so a filter cannot deny it there; valgrind makes the call, and a
// memcheck run of these cases checks that a failed reading is never used.
class PauseWithoutClock : public ::testing::TestWithParam<Sandbox> {};

TEST_P(PauseWithoutClock, StillLastsTheDurationAsked) {
  const Sandbox& sandbox = GetParam();
  const Handling trap{SIGSYS, CountYield};
  const Handling interrupt{SIGUSR1, CountInterruption};
  interruptions = 0;
  std::atomic<bool> paused{false};
  bool clockDenied = false;
  const steady_clock::time_point start = steady_clock::now();
  std::thread filtered([&sandbox, &paused, &clockDenied] {
    PauseUnderWithoutClock(sandbox, clockDenied);
    paused = true;
  });
  SignalUntil(filtered, sandbox.signalEvery, paused);
  filtered.join();
  // Timed on this thread, which reads the clock.
  const double pausedFor = InMilliseconds(steady_clock::now() - start);
  if (HasFatalFailure()) {
    return;
  }
  if (!clockDenied) {
    GTEST_SKIP() << "clock_gettime reads the clock without the system call (run under valgrind)";
  }
  EXPECT_GE(pausedFor, InMilliseconds(kPause)) << "milliseconds paused, and asked";
  if (sandbox.signalEvery > microseconds::zero()) {
    EXPECT_GT(interruptions, 0) << "signals handled";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseWithoutClock,
    ::testing::Values(Sandbox{"ClockFails", kClockCalls, EPERM, kNever, true},
                      Sandbox{"ClockAndSleepFailWithEINTR", Join({kClockCalls, kSleepCalls}), EINTR,
                              kNever, true},
                      Sandbox{"ClockSleepAndPollFailWithEINTR",
                              Join({kClockCalls, kSleepCalls, kPollCalls}), EINTR, kNever, true},
                      // nanosleep carries what remains past each signal.
                      Sandbox{"ClockFailsOnlySleepWorksAndSignalsEvery10ms",
                              Join({kClockCalls, kPollCalls, kSelectCalls}), EPERM,
                              kEvery10Milliseconds, true}),
    [](const auto& test) { return std::string{test.param.name}; });

}  // namespace
