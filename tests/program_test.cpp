// SPDX-License-Identifier: MIT
// The built program end to end, with the real library and with a stand-in that
// takes the paths the real library never takes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "printing.h"
#include "run_program.h"

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kPause{3000};

// The C++ runtime writes "\n" as it stands on POSIX systems; a Windows
// text-mode stream writes it as "\r\n".
// (A macro, so that it joins the string literals around it.)
// NOLINTBEGIN(cppcoreguidelines-macro-usage)
#if defined(_WIN32)
#define NEWLINE "\r\n"
#else
#define NEWLINE "\n"
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

// The real library keeps "-12" of "-120", which then fails the second check.
constexpr const char* kOutput =
    "Converted number is:-12" NEWLINE "Data integrity is compromised" NEWLINE;

void ExpectCleanExit(const ProgramRun& run) {
  EXPECT_TRUE(run.exited) << "ended by " << run.status;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
}

TEST(Program, PrintsTheConvertedTextAndOneWarningAfterThePause) {
  const ProgramRun run = RunProgram(NURVASK_PROGRAM);
  ExpectCleanExit(run);
  EXPECT_EQ(run.output, kOutput);
  EXPECT_PRED_FORMAT2(LastsAtLeast, run.runTime, kPause);
  EXPECT_PRED_FORMAT2(LastsAtLeast, run.firstOutputAt, kPause)
      << "the fresh record's check must not warn";
}

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const ArgumentsCase& arguments, std::ostream* os) {
  *os << arguments.name << ":";
  for (const std::string& argument : arguments.arguments) {
    *os << " " << Quoted(argument);
  }
}

class Arguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, AreIgnored) {
  const ProgramRun run = RunProgram(NURVASK_PROGRAM, GetParam().arguments);
  ExpectCleanExit(run);
  EXPECT_EQ(run.output, kOutput);
}

// One argument, as a count of exactly two would see it, and an empty one.
INSTANTIATE_TEST_SUITE_P(
    Program, Arguments,
    ::testing::Values(ArgumentsCase{"One", {"--help"}}, ArgumentsCase{"OneEmpty", {""}},
                      ArgumentsCase{"Several", {"--help", "-v", "", "Converted number is:"}}),
    [](const auto& test) { return test.param.name; });

class UnwritableOutput : public ::testing::TestWithParam<Output> {};

TEST_P(UnwritableOutput, LosesTheLinesAndStillExitsWithZero) {
  ExpectCleanExit(RunProgram(NURVASK_PROGRAM, {}, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Program, UnwritableOutput, ::testing::ValuesIn(UnwritableOutputs()),
                         [](const auto& test) { return NameOf(test.param); });

#if defined(NURVASK_SIGNAL_HANDLER_NAME)
// A handled signal without SA_RESTART, which the program never installs but a
// preloaded library can, cuts short a write blocked on a full pipe: the
// program writes the line again, and both lines reach the pipe once it is
// drained.
TEST(Program, WritesALineAgainWhenASignalInterruptsItsWrite) {
  const char* const sanitizer = std::getenv("ASAN_OPTIONS");  // NOLINT(concurrency-mt-unsafe)
  const ProgramRun run =
      RunProgram(NURVASK_PROGRAM, {}, Output::InterruptedWrite,
                 {{"LD_PRELOAD", NURVASK_SIGNAL_HANDLER_NAME},
                  {"LD_LIBRARY_PATH", NURVASK_SIGNAL_HANDLER_DIR},
                  // AddressSanitizer refuses a library loaded before its runtime.
                  {"ASAN_OPTIONS", std::string{sanitizer == nullptr ? "" : sanitizer} +
                                       ":verify_asan_link_order=0"}});
  ExpectCleanExit(run);
  EXPECT_EQ(run.output, kOutput);
}
#endif

struct StandInCase {
  const char* name;
  const char* checks;  // what the two integrity checks return
  const char* text;    // what GetValue returns
  const char* output;
};

void PrintTo(const StandInCase& standIn, std::ostream* os) {
  *os << standIn.name << ": checks " << Quoted(standIn.checks) << ", text " << Quoted(standIn.text)
      << ", output " << Quoted(standIn.output);
}

class WithStandIn : public ::testing::TestWithParam<StandInCase> {};

TEST_P(WithStandIn, RunsTheSequenceAndWarnsAfterEachFailedCheck) {
  const StandInCase& standIn = GetParam();
  const ProgramRun run = RunProgram(
      NURVASK_WITH_STAND_IN, {}, Output::Captured,
      {{"KESTRANE_STAND_IN_CHECKS", standIn.checks}, {"KESTRANE_STAND_IN_TEXT", standIn.text}});
  EXPECT_TRUE(run.exited);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, standIn.output);
  EXPECT_EQ(run.errors,  // the stand-in's record of the calls
            "SetLimits" NEWLINE "SetValue -120" NEWLINE "ValidateDataIntegrity" NEWLINE
            "Convert" NEWLINE "GetValue" NEWLINE "ValidateDataIntegrity" NEWLINE);
  EXPECT_PRED_FORMAT2(LastsAtLeast, run.runTime, kPause);
  if (std::string_view{standIn.output}.rfind("Data integrity", 0) == 0) {
    // The first warning is flushed before the pause, not held back to the end
    // with the lines after it. The gap is the pause itself; half of it leaves
    // room for the scheduling of a busy machine.
    EXPECT_PRED_FORMAT2(LastsAtLeast, run.runTime - run.firstOutputAt, kPause / 2);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Program, WithStandIn,
    ::testing::Values(
        StandInCase{"BothChecksPass", "0 0", "7", "Converted number is:7" NEWLINE},
        StandInCase{"EmptyText", "0 0", "", "Converted number is:" NEWLINE},
        StandInCase{"SecondCheckFails", "0 4", "-12",
                    "Converted number is:-12" NEWLINE "Data integrity is compromised" NEWLINE},
        StandInCase{"FirstCheckFails", "1 0", "7",
                    "Data integrity is compromised" NEWLINE "Converted number is:7" NEWLINE},
        StandInCase{"BothChecksFailWithAnyFlag", "2147483648 7", "7",
                    "Data integrity is compromised" NEWLINE "Converted number is:7" NEWLINE
                    "Data integrity is compromised" NEWLINE}),
    [](const auto& test) { return test.param.name; });
// clang-format on

}  // namespace
