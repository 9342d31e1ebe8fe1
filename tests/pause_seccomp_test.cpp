// SPDX-License-Identifier: MIT
// The program's pause where system calls fail, as under a container's seccomp
// profile that lacks them: a filter of the kernel's own interface, on a thread
// of this process, makes the calls that a case names fail with an error of the
// profile's choosing, and traps sched_yield to count how often the pause
// gives up the processor instead of blocking. Then where its clock fails or
// steps, through a wrapper of the pause's readings.
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

// A seccomp filter that makes the system calls `denied` fail with `error`,
// and sched_yield raise SIGSYS. It looks at the call's number only: it is a
// test's, not a guard.
class Filter {
 public:
  Filter(const Calls& denied, int error) {
    const auto instruction = [](unsigned code, std::size_t jumpIfTrue, std::uint32_t operand) {
      return sock_filter{static_cast<std::uint16_t>(code), static_cast<std::uint8_t>(jumpIfTrue), 0,
                         operand};
    };
    program_.push_back(instruction(BPF_LD | BPF_W | BPF_ABS, 0, offsetof(seccomp_data, nr)));
    // A match skips the other comparisons, the one for sched_yield and the
    // "allow" and "trap" that follow it.
    for (std::size_t i = 0; i < denied.size(); ++i) {
      program_.push_back(instruction(BPF_JMP | BPF_JEQ | BPF_K, denied.size() - i + 2,
                                     static_cast<std::uint32_t>(denied[i])));
    }
    program_.push_back(instruction(BPF_JMP | BPF_JEQ | BPF_K, 1, SYS_sched_yield));
    program_.push_back(instruction(BPF_RET | BPF_K, 0, SECCOMP_RET_ALLOW));
    program_.push_back(instruction(BPF_RET | BPF_K, 0, SECCOMP_RET_TRAP));
    program_.push_back(
        instruction(BPF_RET | BPF_K, 0,
                    SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)));
  }

  // On the calling thread and every thread that it starts, for good. Only
  // system calls: a signal handler may install it.
  [[nodiscard]] bool Install() noexcept {
    const sock_fprog program{static_cast<unsigned short>(program_.size()), program_.data()};
    // NOLINTBEGIN(cppcoreguidelines-pro-type-vararg): the kernel's interface
    // Set through prctl, which valgrind passes on (it knows no seccomp call).
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
    // NOLINTEND(cppcoreguidelines-pro-type-vararg)
  }

 private:
  std::vector<sock_filter> program_;
};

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
  ASSERT_TRUE(Filter(sandbox.denied, sandbox.error).Install())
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
        Sandbox{"SleepAndSelectFailWithEPERM", Join({kSleepCalls, kSelectCalls}), EPERM, kNever,
                true},
        Sandbox{"SleepAndSelectFailWithEINTR", Join({kSleepCalls, kSelectCalls}), EINTR, kNever,
                true},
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

// The clock as the pause reads it. The pause's tests are linked with
// -Wl,--wrap=clock_gettime, which sends the calls of their own objects, the
// pause's among them, to __wrap_clock_gettime below; the C++ runtime's
// (steady_clock::now(), with which the tests time the pause) go to the C
// library as before. So a case can step the monotonic or the realtime clock,
// or make them fail, for the pause alone, and natively: the C library reads
// them in the vDSO, which no filter can deny.
struct ClockFault {
  milliseconds at;  // into the pause, by SIGUSR2 to the pausing thread; zero for before it
  bool fails;       // from then on every reading fails, with the sandbox's errno
  nanoseconds monotonicStep;  // or the readings of each clock move by its step
  nanoseconds realtimeStep;
};

std::atomic<int> clockReadings{0};  // of the monotonic or the realtime clock
std::atomic<int> clockError{0};     // the errno of a failing reading; 0 while the clock works
std::atomic<std::int64_t> monotonicStep{0};
std::atomic<std::int64_t> realtimeStep{0};

// The fault of a case, the errno of its failing readings, and the filter that
// denies the clock's system call with it, which valgrind makes.
const ClockFault* pendingFault = nullptr;
int pendingError = 0;
Filter* clockFilter = nullptr;
std::atomic<bool> faultApplied{false};

void ApplyClockFault() noexcept {
  if (pendingFault->fails) {
    static_cast<void>(clockFilter->Install());
    clockError = pendingError;
  }
  monotonicStep = pendingFault->monotonicStep.count();
  realtimeStep = pendingFault->realtimeStep.count();
  faultApplied = true;
}

void ApplyClockFaultOnSignal(int /*signal*/) { ApplyClockFault(); }

}  // namespace

// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the linker's names
extern "C" int __real_clock_gettime(clockid_t clock, timespec* time);

extern "C" int __wrap_clock_gettime(clockid_t clock, timespec* time) {
  if (clock != CLOCK_MONOTONIC && clock != CLOCK_REALTIME) {
    return __real_clock_gettime(clock, time);
  }
  ++clockReadings;
  if (const int error = clockError; error != 0) {
    errno = error;
    return -1;
  }
  const int result = __real_clock_gettime(clock, time);
  const nanoseconds step{clock == CLOCK_MONOTONIC ? monotonicStep.load() : realtimeStep.load()};
  if (result == 0 && step != nanoseconds::zero()) {
    const nanoseconds stepped =
        std::chrono::seconds{time->tv_sec} + nanoseconds{time->tv_nsec} + step;
    const auto whole = std::chrono::floor<std::chrono::seconds>(stepped);
    time->tv_sec = static_cast<time_t>(whole.count());
    time->tv_nsec = static_cast<long>((stepped - whole).count());
  }
  return result;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

struct ClockCase {
  Sandbox sandbox;
  ClockFault fault;
};

void PrintTo(const ClockCase& clockCase, std::ostream* out) {
  PrintTo(clockCase.sandbox, out);
  const ClockFault& fault = clockCase.fault;
  *out << ", from " << fault.at.count() << " ms into the pause ";
  if (fault.fails) {
    *out << "the clock fails";
  } else {
    *out << "the monotonic clock steps " << fault.monotonicStep.count() << " ns, the realtime one "
         << fault.realtimeStep.count() << " ns";
  }
}

// A case's clock fault, ready to apply, and the clock as it was after it.
class ClockFaultScope {
 public:
  explicit ClockFaultScope(const ClockCase& clockCase)
      : filter_{kClockCalls, clockCase.sandbox.error} {
    clockReadings = 0;
    faultApplied = false;
    pendingFault = &clockCase.fault;
    pendingError = clockCase.sandbox.error;
    clockFilter = &filter_;
  }
  ClockFaultScope(const ClockFaultScope&) = delete;
  ClockFaultScope& operator=(const ClockFaultScope&) = delete;
  ClockFaultScope(ClockFaultScope&&) = delete;
  ClockFaultScope& operator=(ClockFaultScope&&) = delete;
  ~ClockFaultScope() {
    clockError = 0;
    monotonicStep = 0;
    realtimeStep = 0;
    pendingFault = nullptr;
    clockFilter = nullptr;
  }

 private:
  Filter filter_;
};

// The pausing thread and the one that times it, each blocked in a read
// until the other writes: a mark when the pausing thread is ready, the word
// to go, and a mark when it has paused.
struct Marks {
  std::array<int, 2> ready{-1, -1};
  std::array<int, 2> go{-1, -1};
  Marks() {
    if (::pipe(ready.data()) != 0 || ::pipe(go.data()) != 0) {
      throw std::system_error(errno, std::generic_category(), "pipe");
    }
  }
  Marks(const Marks&) = delete;
  Marks& operator=(const Marks&) = delete;
  Marks(Marks&&) = delete;
  Marks& operator=(Marks&&) = delete;
  ~Marks() {
    for (const int end : {ready[0], ready[1], go[0], go[1]}) {
      ::close(end);
    }
  }
};

void Mark(int to) {
  const char mark = 0;
  [[maybe_unused]] const ssize_t written = ::write(to, &mark, 1);
}

void AwaitMark(int from) {
  char mark = 0;
  [[maybe_unused]] const ssize_t got = ::read(from, &mark, 1);
}

// On the pausing thread: its filter, and the clock's fault where it comes
// first, then the pause, when it is told to go.
void PauseMarked(const ClockCase& clockCase, const Marks& marks, int& filterError) {
  if (!Filter(clockCase.sandbox.denied, clockCase.sandbox.error).Install()) {
    filterError = errno;
  } else if (clockCase.fault.at == milliseconds::zero()) {
    ApplyClockFault();
  }
  Mark(marks.ready[1]);
  AwaitMark(marks.go[0]);
  if (filterError == 0) {
    Pause(kPause);
  }
  Mark(marks.ready[1]);
}

// Far past the bound below, where a pause that counts no time never ends.
constexpr milliseconds kGiveUpAfter = 4 * kPause;

// Times the pause on this thread, whose clock works unstepped, from the word
// to go to the pausing thread's mark after it; meanwhile sends SIGUSR1 to
// `thread` every `every` (unless zero) and SIGUSR2 `at` into the pause (unless
// zero). Any lag of either thread in waking makes the pause seem longer.
double TimeAndDisturb(const Marks& marks, std::thread& thread, microseconds every,
                      milliseconds at) {
  AwaitMark(marks.ready[0]);
  const steady_clock::time_point start = steady_clock::now();
  Mark(marks.go[1]);
  const steady_clock::time_point never = steady_clock::time_point::max();
  const steady_clock::time_point giveUp = start + kGiveUpAfter;
  steady_clock::time_point fault = at > milliseconds::zero() ? start + at : never;
  steady_clock::time_point signal = every > microseconds::zero() ? start : never;
  for (;;) {
    const auto timeout =
        std::chrono::ceil<milliseconds>(std::min({fault, signal, giveUp}) - steady_clock::now());
    pollfd end{marks.ready[0], POLLIN, 0};
    if (::poll(&end, 1, static_cast<int>(std::max(timeout, milliseconds::zero()).count())) > 0) {
      const double pausedFor = InMilliseconds(steady_clock::now() - start);
      AwaitMark(marks.ready[0]);
      return pausedFor;
    }
    const steady_clock::time_point now = steady_clock::now();
    if (now >= giveUp) {
      // The pausing thread cannot be stopped, nor this test ended cleanly.
      ADD_FAILURE() << "the pause of " << kPause.count() << " ms had not ended after "
                    << InMilliseconds(now - start) << " ms";
      std::_Exit(1);
    }
    if (now >= fault) {
      ::pthread_kill(thread.native_handle(), SIGUSR2);
      fault = never;
    }
    if (now >= signal) {
      ::pthread_kill(thread.native_handle(), SIGUSR1);
      signal += every;
    }
  }
}

// Pauses on a thread of its own under `clockCase`, and checks that it lasts
// at least the time asked and at most half as long again: a loose bound, but
// one that no pause misled by its clock or by a call's result keeps.
void ExpectLengthUnder(const ClockCase& clockCase) {
  const Handling trap{SIGSYS, CountYield};
  const Handling interrupt{SIGUSR1, CountInterruption};
  const Handling fault{SIGUSR2, ApplyClockFaultOnSignal};
  const ClockFaultScope clock{clockCase};
  interruptions = 0;
  const Marks marks;
  int filterError = 0;
  std::thread filtered(
      [&clockCase, &marks, &filterError] { PauseMarked(clockCase, marks, filterError); });
  const double pausedFor =
      TimeAndDisturb(marks, filtered, clockCase.sandbox.signalEvery, clockCase.fault.at);
  filtered.join();

  ASSERT_EQ(filterError, 0) << "seccomp filter: " << std::generic_category().message(filterError);
  ASSERT_TRUE(faultApplied) << "the clock's fault came after the pause had ended";
  ASSERT_GT(clockReadings, 0) << "readings of the clock by the pause that came through the "
                                 "tests' wrapper (-Wl,--wrap=clock_gettime)";
  EXPECT_GE(pausedFor, InMilliseconds(kPause)) << "milliseconds paused, and asked";
  EXPECT_LE(pausedFor, 1.5 * InMilliseconds(kPause))
      << "milliseconds paused, and half as long again as asked";
  if (clockCase.sandbox.signalEvery > microseconds::zero()) {
    EXPECT_GT(interruptions, 0) << "signals handled";
  }
}

// Without a clock only the calls can say how long they waited. Natively the
// readings fail in the tests' wrapper alone; under valgrind, which makes the
// clock's system call, the filter denies that too, and a memcheck run of
// these cases checks that a failed reading is never used.
class PauseWithoutClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(PauseWithoutClock, LastsTheDurationAskedAndNotMuchLonger) { ExpectLengthUnder(GetParam()); }

// Part-way: late enough that the pause would lose what it waited before, if
// it lost it, past the bound.
constexpr milliseconds kPartWay{150};
constexpr ClockFault kFails{milliseconds::zero(), true, {}, {}};
constexpr ClockFault kFailsPartWay{kPartWay, true, {}, {}};

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseWithoutClock,
    ::testing::Values(
        ClockCase{{"ClockFails", {}, EPERM, kNever, true}, kFails},
        ClockCase{{"ClockAndSleepFailWithEINTR", kSleepCalls, EINTR, kNever, true}, kFails},
        ClockCase{{"ClockSleepAndPollFailWithEINTR", Join({kSleepCalls, kPollCalls}), EINTR, kNever,
                   true},
                  kFails},
        ClockCase{{"ClockSleepAndSelectFailWithEINTR", Join({kSleepCalls, kSelectCalls}), EINTR,
                   kNever, true},
                  kFails},
        // nanosleep and select carry what remains past each signal.
        ClockCase{{"ClockFailsOnlySleepWorksAndSignalsEvery10ms", Join({kPollCalls, kSelectCalls}),
                   EPERM, kEvery10Milliseconds, true},
                  kFails},
        ClockCase{{"ClockFailsOnlySelectWorksAndSignalsEvery10ms", Join({kSleepCalls, kPollCalls}),
                   EPERM, kEvery10Milliseconds, true},
                  kFails},
        // The clock fails between two calls: what it saw before still counts,
        // and the calls tell the rest.
        ClockCase{{"ClockFailsPartWayWhileSleeping", {}, EPERM, kNever, true}, kFailsPartWay},
        ClockCase{{"ClockFailsPartWayOnlySelectWorksAndSignalsEvery10ms",
                   Join({kSleepCalls, kPollCalls}), EINTR, kEvery10Milliseconds, true},
                  kFailsPartWay}),
    [](const auto& test) { return std::string{test.param.sandbox.name}; });

// A clock that steps part-way into the pause, as a time-faking tool's monotonic
// clock can, or as the realtime clock does when the time is set.
class PauseAcrossClockStep : public ::testing::TestWithParam<ClockCase> {};

TEST_P(PauseAcrossClockStep, LastsTheDurationAskedAndNotMuchLonger) {
  ExpectLengthUnder(GetParam());
}

// Back by four times the pause, which a pause to a deadline on the clock
// would add to its length; forward by an hour, which would end it at once.
constexpr ClockFault kMonotonicStepsBack{kPartWay, false, -4 * kPause, {}};
constexpr ClockFault kRealtimeStepsForward{kPartWay, false, {}, std::chrono::hours{1}};

INSTANTIATE_TEST_SUITE_P(
    Pause, PauseAcrossClockStep,
    ::testing::Values(
        ClockCase{{"MonotonicStepsBackWhileSleeping", {}, EPERM, kNever, true},
                  kMonotonicStepsBack},
        ClockCase{{"MonotonicStepsBackAndSignalsEvery10ms", {}, EPERM, kEvery10Milliseconds, true},
                  kMonotonicStepsBack},
        ClockCase{{"MonotonicStepsBackOnlyPollWorksAndSignalsEvery10ms",
                   Join({kSleepCalls, kSelectCalls}), EINTR, kEvery10Milliseconds, true},
                  kMonotonicStepsBack},
        ClockCase{{"MonotonicStepsBackAndEveryWaitFails",
                   Join({kSleepCalls, kPollCalls, kSelectCalls}), EPERM, kNever, false},
                  kMonotonicStepsBack},
        // The pause reads the monotonic clock, which setting the time leaves
        // alone.
        ClockCase{
            {"RealtimeStepsForwardAndSignalsEvery10ms", {}, EPERM, kEvery10Milliseconds, true},
            kRealtimeStepsForward},
        ClockCase{{"RealtimeStepsForwardOnlyPollWorksAndSignalsEvery10ms",
                   Join({kSleepCalls, kSelectCalls}), EINTR, kEvery10Milliseconds, true},
                  kRealtimeStepsForward},
        ClockCase{{"RealtimeStepsForwardAndEveryWaitFails",
                   Join({kSleepCalls, kPollCalls, kSelectCalls}), EPERM, kNever, false},
                  kRealtimeStepsForward}),
    [](const auto& test) { return std::string{test.param.sandbox.name}; });

}  // namespace
