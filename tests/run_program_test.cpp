// SPDX-License-Identifier: MIT
// The helper that runs the programs under test: what it hands the program, and
// what it says when the program cannot start.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#endif

#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "printing.h"
#include "run_program.h"

namespace {

// The C++ runtime writes "\n" as it stands on POSIX systems; a Windows
// text-mode stream writes it as "\r\n".
#if defined(_WIN32)
constexpr const char* kNewline = "\r\n";
#else
constexpr const char* kNewline = "\n";
#endif

constexpr const char* kTextVariable = "KESTRANE_STAND_IN_TEXT";

// Sets a variable in this process's environment, which the programs it starts
// inherit, and removes it again at the end of the scope.
class InheritedVariable {
 public:
  InheritedVariable(const char* name, const char* value) : name_{name} {
#if defined(_WIN32)
    ::SetEnvironmentVariableA(name, value);
#else
    ::setenv(name, value, 1);  // NOLINT(concurrency-mt-unsafe): no other thread runs
#endif
  }
  ~InheritedVariable() {
#if defined(_WIN32)
    ::SetEnvironmentVariableA(name_, nullptr);
#else
    ::unsetenv(name_);         // NOLINT(concurrency-mt-unsafe)
#endif
  }
  InheritedVariable(const InheritedVariable&) = delete;
  InheritedVariable& operator=(const InheritedVariable&) = delete;
  InheritedVariable(InheritedVariable&&) = delete;
  InheritedVariable& operator=(InheritedVariable&&) = delete;

 private:
  const char* name_;
};

struct EnvironmentCase {
  const char* name;
  std::optional<std::string> given;  // the stand-in's text as RunProgram is given it, if at all
  const char* text;                  // what the stand-in then hands the program
};

void PrintTo(const EnvironmentCase& environmentCase, std::ostream* os) {
  *os << environmentCase.name << ": inherited \"inherited\", given "
      << (environmentCase.given ? Quoted(*environmentCase.given) : "nothing") << ", seen "
      << Quoted(environmentCase.text);
}

class ProgramEnvironment : public ::testing::TestWithParam<EnvironmentCase> {};

// The stand-in library reads its text from the environment, and the program
// prints it.
TEST_P(ProgramEnvironment, IsTheInheritedOneWithTheGivenVariablesInPlace) {
  const InheritedVariable inherited{kTextVariable, "inherited"};
  Environment environment;
  if (GetParam().given) {
    environment.emplace_back(kTextVariable, *GetParam().given);
  }
  const ProgramRun run = RunProgram(NURVASK_WITH_STAND_IN, {}, Output::Captured, environment);
  EXPECT_EQ(run.output, std::string{"Converted number is:"} + GetParam().text + kNewline);
}

INSTANTIATE_TEST_SUITE_P(RunProgram, ProgramEnvironment,
                         ::testing::Values(EnvironmentCase{"Inherited", std::nullopt, "inherited"},
                                           EnvironmentCase{"Replaced", "7", "7"},
                                           EnvironmentCase{"ReplacedByEmpty", "", ""}),
                         [](const auto& test) { return test.param.name; });

#if defined(KESTRANE_PROGRAM_LAUNCHER)
// The launcher (qemu-user) starts, and it is what reports that it cannot run
// the program: with its exit status, 1, and nothing on standard output.
TEST(RunProgram, GivesTheLaunchersFailureWhenTheProgramCannotStart) {
  const ProgramRun run = RunProgram("/no such folder/program");
  EXPECT_TRUE(run.exited) << "ended by " << run.status;
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_EQ(run.output, "");
}
#else
TEST(RunProgram, ThrowsTheSystemsReasonWhenTheProgramCannotStart) {
  try {
    RunProgram("/no such folder/program");
    FAIL() << "RunProgram returned";
  } catch (const std::system_error& error) {
#if defined(_WIN32)
    // A folder that is not there, as Windows words it.
    EXPECT_EQ(error.code(), std::error_code(ERROR_PATH_NOT_FOUND, std::system_category()))
        << error.what();
#else
    EXPECT_EQ(error.code(), std::make_error_code(std::errc::no_such_file_or_directory))
        << error.what();
    // The child that failed to start it has been reaped.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
#endif
  }
}
#endif

}  // namespace
