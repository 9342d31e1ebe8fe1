// SPDX-License-Identifier: MIT
// A test program of passing tests that misbehaves in a way that a test
// program of the project could, in a test or once its report is written:
// the Wine runner must fail it, or pass it only when a run ends by itself,
// with status 0 and a passing report.
//   kestrane_wine_test_program WAY [RUNS_FILE]
// Each run adds a line to RUNS_FILE; a WAY ending in "Once" misbehaves only
// when the file had none.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

extern "C" __declspec(dllimport) void ExitOnDetach(UINT status);
extern "C" __declspec(dllimport) void FaultOnDetach();
extern "C" __declspec(dllimport) void RaiseOnDetach(DWORD exception);

namespace {

// This file is compiled with -mno-stack-arg-probe: the frame is claimed in
// one step, far past the stack's guard page, and touched only at its far
// end. Wine cannot raise a Windows exception on such a stack; the process
// dies of a Linux SIGSEGV. The frame reaches down to the lowest pages, which
// nothing can map: a frame of a fixed size could end in memory mapped for
// something else, and the program would go on.
__attribute__((noinline)) void OverflowTheStack() {
  char here = 0;
  const auto size = reinterpret_cast<std::uintptr_t>(&here) - 0x1000;
  char* frame = static_cast<char*>(__builtin_alloca(size));
  frame[0] = 0;
  asm volatile("" : : "r"(frame) : "memory");  // kept, frame and all
}

[[noreturn]] void PushOnAnUnusableStack() {
#if defined(__x86_64__)
  asm volatile("movq $16, %%rsp\n\tpushq %%rax" ::: "memory");
#else
  asm volatile("movl $16, %%esp\n\tpushl %%eax" ::: "memory");
#endif
  __builtin_unreachable();
}

bool overflowAtExit = false;
std::string way;

struct OverflowsAtExit {
  OverflowsAtExit() = default;
  OverflowsAtExit(const OverflowsAtExit&) = delete;
  OverflowsAtExit& operator=(const OverflowsAtExit&) = delete;
  ~OverflowsAtExit() {
    if (overflowAtExit) {
      OverflowTheStack();
    }
  }
} atExit;

class FailsOnTearDown : public testing::Environment {
 public:
  void TearDown() override { ADD_FAILURE() << "an environment's TearDown failed"; }
};

bool EndsWith(const std::string& text, const char* end) {
  const std::size_t length = std::strlen(end);
  return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// Whether this is the first run counted in the file.
bool FirstRun(const char* runs) {
  const bool first = !std::ifstream(runs).good() || std::ifstream(runs).peek() == EOF;
  std::ofstream(runs, std::ios::app) << "run\n";
  return first;
}

}  // namespace

TEST(Reported, Passes) {}

TEST(Reported, PassesWhereTheProgramGoesOn) {
  if (way == "ExitProcess0InATest") {
    ExitProcess(0);
  } else if (way == "CatchesACppException") {
    // Thrown and caught here, as a test of what throws would: x64 code raises
    // an exception of Windows's for it, which its own handler then takes.
    bool caught = false;
    try {
      throw std::runtime_error("caught");
    } catch (const std::runtime_error&) {
      caught = true;
    }
    EXPECT_TRUE(caught);
  }
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  way = argc > 1 ? argv[1] : "Passes";
  const bool first = argc > 2 ? FirstRun(argv[2]) : true;
  if (EndsWith(way, "Once")) {
    if (!first) {
      way = "Passes";
    }
    way.resize(way.size() - std::strlen("Once"));
  }
  if (way.rfind("FailingTearDown", 0) == 0) {
    testing::AddGlobalTestEnvironment(new FailsOnTearDown);
  }
  if (way == "StackOverflowInStaticDestructor") {
    overflowAtExit = true;
  } else if (way == "ExitProcess139OnDllDetach") {
    ExitOnDetach(139);
  } else if (way == "AccessViolationOnDllDetach") {
    FaultOnDetach();
  } else if (way == "RaiseExceptionOnDllDetach") {
    RaiseOnDetach(0xE0000001);
  }

  const int result = RUN_ALL_TESTS();

  if (way == "ExitProcess139" || way == "FailingTearDownThenExitProcess139") {
    ExitProcess(139);
  } else if (way == "ExitProcess137") {
    ExitProcess(137);
  } else if (way == "Return139") {
    return 139;
  } else if (way == "FailingTearDownThenReturn0") {
    return 0;
  } else if (way == "RaiseException0xC000008B") {
    RaiseException(0xC000008B, 0, 0, nullptr);
  } else if (way == "StackOverflowAfterTests" || way == "FailingTearDownThenStackOverflow") {
    OverflowTheStack();
  } else if (way == "PushOnAnUnusableStack") {
    PushOnAnUnusableStack();
  }
  return result;
}
