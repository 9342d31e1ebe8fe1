// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "run_program.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX leaves it undeclared

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
      Fail("pipe2");
    }
    read = ends[0];
    write = ends[1];
  }
};

void CloseIfOpen(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  std::transform(strings.begin(), strings.end(), std::back_inserter(pointers),
                 [](std::string& string) { return string.data(); });
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void StartChild(Output output, int outputFd, int errorFd, const char* program,
                             char* const* argv, char* const* envp) {
  // Default dispositions, whatever the test runner chose to ignore.
  static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
  static_cast<void>(std::signal(SIGXFSZ, SIG_DFL));
  const int input = ::open("/dev/null", O_RDONLY);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  ::dup2(input, STDIN_FILENO);
  ::dup2(errorFd, STDERR_FILENO);
  switch (output) {
    case Output::Closed:
      ::close(STDOUT_FILENO);
      break;
    case Output::FullDevice:
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
      ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
      break;
    case Output::FileSizeLimit: {
      const rlimit none{0, 0};
      ::setrlimit(RLIMIT_FSIZE, &none);
      ::dup2(outputFd, STDOUT_FILENO);
      break;
    }
    case Output::Captured:
    case Output::BrokenPipe:
      ::dup2(outputFd, STDOUT_FILENO);
      break;
  }
  ::execve(program, argv, envp);
  ::_exit(127);
}

// What a program for another machine runs under, such as an emulator: the
// build's "|"-separated KESTRANE_PROGRAM_LAUNCHER, or nothing.
std::vector<std::string> Launcher() {
  std::vector<std::string> launcher;
#if defined(KESTRANE_PROGRAM_LAUNCHER)
  const std::string_view words{KESTRANE_PROGRAM_LAUNCHER};
  for (std::size_t start = 0; start <= words.size();) {
    const std::size_t end = std::min(words.find('|', start), words.size());
    launcher.emplace_back(words.substr(start, end - start));
    start = end + 1;
  }
#endif
  return launcher;
}

}  // namespace

std::vector<Output> UnwritableOutputs() {
  return {Output::Closed, Output::BrokenPipe, Output::FullDevice, Output::FileSizeLimit};
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      Output output, const Environment& environment) {
  std::vector<std::string> argStrings = Launcher();
  argStrings.push_back(program);
  argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envStrings;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    envStrings.emplace_back(*variable);
  }
  for (const auto& [name, value] : environment) {
    envStrings.push_back(name);
    envStrings.back().append("=").append(value);
  }
  const std::vector<char*> argv = Pointers(argStrings);
  const std::vector<char*> envp = Pointers(envStrings);
  const char* const executable = argv.front();

  Pipe outputPipe;
  Pipe errorPipe;
  int outputFd = outputPipe.write;
  int sizeLimitedFile = -1;
  if (output == Output::FileSizeLimit) {
    const auto path =
        std::filesystem::temp_directory_path() / ("kestrane-output-" + std::to_string(::getpid()));
    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    sizeLimitedFile = ::open(path.c_str(), kFlags, 0600);  // NOLINT(*-vararg)
    if (sizeLimitedFile < 0) {
      Fail("open");
    }
    std::filesystem::remove(path);  // the open descriptor is all the child needs
    outputFd = sizeLimitedFile;
  }

  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child < 0) {
    Fail("fork");
  }
  if (child == 0) {
    StartChild(output, outputFd, errorPipe.write, executable, argv.data(), envp.data());
  }

  CloseIfOpen(outputPipe.write);
  CloseIfOpen(errorPipe.write);
  CloseIfOpen(sizeLimitedFile);
  if (output != Output::Captured) {
    CloseIfOpen(outputPipe.read);  // for BrokenPipe, this is what breaks it
  }

  ProgramRun run;
  bool outputSeen = false;
  std::array<pollfd, 2> ends{{{outputPipe.read, POLLIN, 0}, {errorPipe.read, POLLIN, 0}}};
  while (ends[0].fd >= 0 || ends[1].fd >= 0) {
    if (::poll(ends.data(), ends.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      Fail("poll");
    }
    for (std::size_t i = 0; i < ends.size(); ++i) {
      if (ends.at(i).fd < 0 || ends.at(i).revents == 0) {
        continue;
      }
      std::array<char, 4096> buffer{};
      const ssize_t count = ::read(ends.at(i).fd, buffer.data(), buffer.size());
      if (count <= 0) {
        CloseIfOpen(ends.at(i).fd);
        continue;
      }
      std::string& text = i == 0 ? run.output : run.errors;
      text.append(buffer.data(), static_cast<std::size_t>(count));
      if (i == 0 && !outputSeen) {
        outputSeen = true;
        run.firstOutputAt =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      }
    }
  }

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      Fail("waitpid");
    }
  }
  run.runTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  run.exited = WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return run;
}
