// SPDX-License-Identifier: MIT
#ifndef KESTRANE_TESTS_RUN_PROGRAM_H
#define KESTRANE_TESTS_RUN_PROGRAM_H

#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Where a program's standard output goes.
enum class Output {
  Captured,       // a pipe that the test reads
  Closed,         // no standard output at all
  BrokenPipe,     // a pipe whose reading end is already closed
  FullDevice,     // a device on which every write fails for lack of space
  FileSizeLimit,  // a file that the process may not make any longer
  // POSIX: a pipe that is full as the program starts, so that its first write
  // blocks; SIGALRM comes while it does, and then the pipe is drained.
  InterruptedWrite,
};

inline const char* NameOf(Output output) {
  switch (output) {
    case Output::Captured:
      return "Captured";
    case Output::Closed:
      return "Closed";
    case Output::BrokenPipe:
      return "BrokenPipe";
    case Output::FullDevice:
      return "FullDevice";
    case Output::FileSizeLimit:
      return "FileSizeLimit";
    case Output::InterruptedWrite:
      return "InterruptedWrite";
  }
  return "Unknown";
}

inline void PrintTo(Output output, std::ostream* os) { *os << NameOf(output); }

// The ways standard output can fail to be written on this platform.
std::vector<Output> UnwritableOutputs();

struct ProgramRun {
  bool exited = false;                        // ended by its own exit, not by a signal or a crash
  int status = -1;                            // its exit status, or what ended it
  std::string output;                         // standard output, when captured
  std::string errors;                         // standard error
  std::chrono::milliseconds firstOutputAt{};  // from start to the first byte of output
  std::chrono::milliseconds runTime{};
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `program` to its end, with standard input empty, standard output as
// `output` says, and this process's environment with each variable of
// `environment` in place of an inherited one of the same name. Throws
// std::system_error if the program cannot be started, with the system's reason.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments = {},
                      Output output = Output::Captured, const Environment& environment = {});

#endif  // KESTRANE_TESTS_RUN_PROGRAM_H
