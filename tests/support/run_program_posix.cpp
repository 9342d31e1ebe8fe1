// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "run_program.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX leaves it undeclared

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// An open file descriptor, closed when its owner ends.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_{fd} {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_{std::exchange(other.fd_, -1)} {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }

  [[nodiscard]] int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }

 private:
  int fd_ = -1;
};

// Both ends are closed on exec: a child keeps only what it puts in place of its
// standard streams.
struct Pipe {
  Descriptor read;
  Descriptor write;
  Pipe() {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
      Fail("pipe2");
    }
    read = Descriptor{ends[0]};
    write = Descriptor{ends[1]};
  }
};

// A started child, reaped at the latest when its owner ends: if RunProgram
// leaves early (it threw), the child is killed first.
class Child {
 public:
  explicit Child(pid_t pid) : pid_{pid} {}
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      static_cast<void>(Reap());
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&&) = delete;
  Child& operator=(Child&&) = delete;

  // Waits for the child's end and gives its status as waitpid reports it.
  int Wait() {
    const int status = Reap();
    if (status < 0) {
      Fail("waitpid");
    }
    return status;
  }

 private:
  int Reap() noexcept {
    int status = 0;
    pid_t reaped = -1;
    do {
      reaped = ::waitpid(pid_, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    pid_ = -1;
    return reaped < 0 ? -1 : status;
  }

  pid_t pid_;
};

// What a child that cannot start the program sends back before it exits: the
// call that failed and its errno. A child that starts it sends nothing, and
// the exec closes the pipe.
enum ChildCall : std::size_t { kOpen, kDup2, kSetrlimit, kExecve };
constexpr std::array<const char*, 4> kChildCallNames{"open", "dup2", "setrlimit", "execve"};
struct StartFailure {
  ChildCall call;
  int error;
};

// In the child, between fork and exec: only async-signal-safe calls.
class ChildStart {
 public:
  explicit ChildStart(int statusFd) : statusFd_{statusFd} {}

  [[noreturn]] void Failed(ChildCall call) const {
    const StartFailure failure{call, errno};
    // A report that is lost leaves the parent the status 127 alone, as a shell
    // gives for a program that it cannot start. (A cast to void does not
    // silence glibc's warn_unused_result.)
    [[maybe_unused]] const ssize_t written = ::write(statusFd_, &failure, sizeof failure);
    ::_exit(127);
  }
  int Open(const char* path, int flags) const {
    const int fd = ::open(path, flags | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd < 0) {
      Failed(kOpen);
    }
    return fd;
  }
  void Redirect(int from, int to) const {
    if (::dup2(from, to) < 0) {
      Failed(kDup2);
    }
  }

 private:
  int statusFd_;
};

[[noreturn]] void StartChild(Output output, int outputFd, int errorFd, int statusFd,
                             const char* program, char* const* argv, char* const* envp) {
  const ChildStart start{statusFd};
  // Default dispositions, whatever the test runner chose to ignore.
  static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
  static_cast<void>(std::signal(SIGXFSZ, SIG_DFL));
  start.Redirect(start.Open("/dev/null", O_RDONLY), STDIN_FILENO);
  start.Redirect(errorFd, STDERR_FILENO);
  switch (output) {
    case Output::Closed:
      ::close(STDOUT_FILENO);
      break;
    case Output::FullDevice:
      start.Redirect(start.Open("/dev/full", O_WRONLY), STDOUT_FILENO);
      break;
    case Output::FileSizeLimit: {
      const rlimit none{0, 0};
      if (::setrlimit(RLIMIT_FSIZE, &none) != 0) {
        start.Failed(kSetrlimit);
      }
      start.Redirect(outputFd, STDOUT_FILENO);
      break;
    }
    case Output::Captured:
    case Output::BrokenPipe:
    case Output::InterruptedWrite:
      start.Redirect(outputFd, STDOUT_FILENO);
      break;
  }
  ::execve(program, argv, envp);
  start.Failed(kExecve);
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

// This process's environment, with each variable of `given` in place of an
// inherited one of the same name.
std::vector<std::string> ChildEnvironment(const Environment& given) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view inherited{*variable};
    const std::string_view name = inherited.substr(0, inherited.find('='));
    if (std::none_of(given.begin(), given.end(),
                     [name](const auto& setting) { return setting.first == name; })) {
      variables.emplace_back(inherited);
    }
  }
  for (const auto& [name, value] : given) {
    variables.emplace_back(name).append("=").append(value);
  }
  return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  std::transform(strings.begin(), strings.end(), std::back_inserter(pointers),
                 [](std::string& string) { return string.data(); });
  pointers.push_back(nullptr);
  return pointers;
}

// Opens a file for the child's output that the child may not make any longer.
Descriptor SizeLimitedFile() {
  const auto path =
      std::filesystem::temp_directory_path() / ("kestrane-output-" + std::to_string(::getpid()));
  constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  Descriptor file{::open(path.c_str(), kFlags, 0600)};  // NOLINT(*-vararg)
  if (file.get() < 0) {
    Fail("open");
  }
  std::filesystem::remove(path);  // the open descriptor is all the child needs
  return file;
}

// Fills the pipe that `fd` writes to, and gives how many bytes that took.
std::size_t Fill(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);    // NOLINT(cppcoreguidelines-pro-type-vararg)
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);  // NOLINT(cppcoreguidelines-pro-type-vararg)
  const std::array<char, 4096> block{};
  std::size_t filled = 0;
  ssize_t written = 0;
  while ((written = ::write(fd, block.data(), block.size())) > 0) {
    filled += static_cast<std::size_t>(written);
  }
  if (errno != EAGAIN) {
    Fail("write");
  }
  ::fcntl(fd, F_SETFL, flags);  // NOLINT(cppcoreguidelines-pro-type-vararg): blocking again
  return filled;
}

// The first line of the child `pid`'s /proc file `name` that starts with
// `start`, waited for until `done` holds of it.
template <typename Done>
std::string AwaitProcLine(pid_t pid, const char* name, const std::string& start, Done done) {
  const std::string path = "/proc/" + std::to_string(pid) + "/" + name;
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds{30};
  for (;;) {
    std::ifstream file{path};
    std::string line;
    while (std::getline(file, line) && line.rfind(start, 0) != 0) {
    }
    if (!file) {
      Fail(path.c_str());
    }
    if (done(line)) {
      return line;
    }
    if (Clock::now() > giveUp) {
      throw std::runtime_error{std::string{"waited in vain for "}
                                   .append(path)
                                   .append(", which reads \"")
                                   .append(line)
                                   .append("\"")};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
}

// Waits until the child `pid` is blocked writing to its standard output, as
// the kernel's record of its system call shows, sends it SIGALRM there, and
// waits until the signal is no longer pending: the write has returned to the
// child's handler before anything drains the pipe, which would let it go on.
void InterruptWrite(pid_t pid) {
  const std::string writing = std::to_string(SYS_write) + " 0x1 ";
  AwaitProcLine(pid, "syscall", "",
                [&writing](const std::string& call) { return call.rfind(writing, 0) == 0; });
  ::kill(pid, SIGALRM);
  AwaitProcLine(pid, "status", "ShdPnd:", [](const std::string& pending) {
    const unsigned long long signals =
        std::stoull(pending.substr(pending.find(':') + 1), nullptr, 16);
    return (signals & (1ULL << (SIGALRM - 1))) == 0;
  });
}

// Reads and drops `count` bytes from `fd`.
void Discard(int fd, std::size_t count) {
  std::array<char, 4096> buffer{};
  while (count > 0) {
    const ssize_t got = ::read(fd, buffer.data(), std::min(count, buffer.size()));
    if (got <= 0) {
      if (got < 0 && errno == EINTR) {
        continue;
      }
      Fail("read");
    }
    count -= static_cast<std::size_t>(got);
  }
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
  std::vector<std::string> envStrings = ChildEnvironment(environment);
  const std::vector<char*> argv = Pointers(argStrings);
  const std::vector<char*> envp = Pointers(envStrings);
  const char* const executable = argv.front();

  Pipe outputPipe;
  Pipe errorPipe;
  Pipe statusPipe;
  Descriptor sizeLimitedFile;
  if (output == Output::FileSizeLimit) {
    sizeLimitedFile = SizeLimitedFile();
  }
  const int outputFd =
      output == Output::FileSizeLimit ? sizeLimitedFile.get() : outputPipe.write.get();
  const std::size_t filler = output == Output::InterruptedWrite ? Fill(outputFd) : 0;

  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    Fail("fork");
  }
  if (pid == 0) {
    StartChild(output, outputFd, errorPipe.write.get(), statusPipe.write.get(), executable,
               argv.data(), envp.data());
  }
  Child child{pid};

  outputPipe.write.Close();
  errorPipe.write.Close();
  statusPipe.write.Close();
  sizeLimitedFile.Close();
  if (output != Output::Captured && output != Output::InterruptedWrite) {
    outputPipe.read.Close();  // for BrokenPipe, this is what breaks it
  }

  StartFailure failure{};
  ssize_t reported = -1;
  do {
    reported = ::read(statusPipe.read.get(), &failure, sizeof failure);
  } while (reported < 0 && errno == EINTR);
  if (reported < 0) {
    Fail("read");
  }
  if (reported > 0) {
    child.Wait();
    throw std::system_error(
        failure.error, std::generic_category(),
        "cannot start " + std::string{executable} + " (" + kChildCallNames.at(failure.call) + ")");
  }

  if (output == Output::InterruptedWrite) {
    InterruptWrite(pid);
    Discard(outputPipe.read.get(), filler);
  }

  ProgramRun run;
  bool outputSeen = false;
  std::array<Descriptor*, 2> sources{&outputPipe.read, &errorPipe.read};
  while (sources[0]->get() >= 0 || sources[1]->get() >= 0) {
    std::array<pollfd, 2> ends{{{sources[0]->get(), POLLIN, 0}, {sources[1]->get(), POLLIN, 0}}};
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
      if (count < 0 && errno == EINTR) {
        continue;
      }
      if (count <= 0) {
        sources.at(i)->Close();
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

  const int status = child.Wait();
  run.runTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  run.exited = WIFEXITED(status);
  run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return run;
}
