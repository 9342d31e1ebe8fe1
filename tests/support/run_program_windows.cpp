// SPDX-License-Identifier: MIT
#include <windows.h>

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "run_program.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void FailWith(DWORD error, const std::string& what) {
  throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

[[noreturn]] void Fail(const char* what) { FailWith(::GetLastError(), what); }

std::wstring Widen(const std::string& text) {
  if (text.empty()) {
    return {};
  }
  const int length =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
  return wide;
}

// One argument, quoted so that the C runtime's parsing gives it back as it is.
void AppendQuoted(std::wstring& commandLine, const std::wstring& argument) {
  commandLine += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    commandLine.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    commandLine += c;
  }
  commandLine.append(2 * backslashes, L'\\');
  commandLine += L'"';
}

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_{handle} {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_{other.handle_} { other.handle_ = nullptr; }
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  [[nodiscard]] HANDLE get() const { return handle_; }
  void Close() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle_);
    }
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// A pipe whose writing end the child inherits.
struct Pipe {
  Handle read;
  Handle write;
  Pipe() {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (::CreatePipe(&readEnd, &writeEnd, &inheritable, 0) == 0) {
      Fail("CreatePipe");
    }
    read = Handle{readEnd};
    write = Handle{writeEnd};
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  }
};

// Reads `pipe` to its end into `text`, noting when the first bytes came.
void Drain(HANDLE pipe, std::string& text, Clock::time_point start,
           std::chrono::milliseconds* firstAt) {
  std::array<char, 4096> buffer{};
  DWORD count = 0;
  while (::ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr) != 0 &&
         count > 0) {
    if (firstAt != nullptr && text.empty()) {
      *firstAt = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }
    text.append(buffer.data(), count);
  }
}

// Variables set in this process for as long as it lives, in place of any of
// the same name, so that the child inherits them; then as they were before.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const Environment& environment) {
    try {
      for (const auto& [name, value] : environment) {
        std::wstring wideName = Widen(name);
        std::vector<wchar_t> old(32767);  // the longest value a variable can have
        ::SetLastError(ERROR_SUCCESS);    // a set but empty variable also reads as length 0
        const DWORD length =
            ::GetEnvironmentVariableW(wideName.c_str(), old.data(), static_cast<DWORD>(old.size()));
        const bool wasSet = length > 0 || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
        saved_.emplace_back(wideName,
                            wasSet ? std::optional<std::wstring>{old.data()} : std::nullopt);
        if (::SetEnvironmentVariableW(wideName.c_str(), Widen(value).c_str()) == 0) {
          const DWORD error = ::GetLastError();
          FailWith(error, "SetEnvironmentVariableW " + name);
        }
      }
    } catch (...) {
      Restore();
      throw;
    }
  }
  ~ScopedEnvironment() { Restore(); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ScopedEnvironment(ScopedEnvironment&&) = delete;
  ScopedEnvironment& operator=(ScopedEnvironment&&) = delete;

 private:
  // Last set, first restored: a name given twice gets its value from before both.
  void Restore() noexcept {
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
      const auto& [name, value] = *saved;
      ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
  }

  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
};

// A started child, waited for at the latest when its owner ends: if
// RunProgram leaves early (it threw), the child is ended first.
class Child {
 public:
  explicit Child(const PROCESS_INFORMATION& started)
      : process_{started.hProcess}, thread_{started.hThread} {}
  ~Child() {
    if (!ended_) {
      ::TerminateProcess(process_.get(), 1);
      ::WaitForSingleObject(process_.get(), INFINITE);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  Child(Child&&) = delete;
  Child& operator=(Child&&) = delete;

  // Waits for the child's end and gives its exit code.
  DWORD Wait() {
    if (::WaitForSingleObject(process_.get(), INFINITE) == WAIT_FAILED) {
      Fail("WaitForSingleObject");
    }
    ended_ = true;
    DWORD code = 0;
    if (::GetExitCodeProcess(process_.get(), &code) == 0) {
      Fail("GetExitCodeProcess");
    }
    return code;
  }

 private:
  Handle process_;
  Handle thread_;
  bool ended_ = false;
};

// A thread reading a pipe to its end, joined at the latest when its owner
// ends; what it threw is thrown again by Join.
class PipeReader {
 public:
  PipeReader(HANDLE pipe, std::string& text, Clock::time_point start)
      : thread_{[this, pipe, &text, start] {
          try {
            Drain(pipe, text, start, nullptr);
          } catch (...) {
            failure_ = std::current_exception();
          }
        }} {}
  ~PipeReader() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;
  PipeReader(PipeReader&&) = delete;
  PipeReader& operator=(PipeReader&&) = delete;

  void Join() {
    thread_.join();
    if (failure_) {
      std::rethrow_exception(failure_);
    }
  }

 private:
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace

// Windows has neither a full device nor a file size limit.
std::vector<Output> UnwritableOutputs() { return {Output::Closed, Output::BrokenPipe}; }

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      Output output, const Environment& environment) {
  const std::wstring application = Widen(program);
  std::wstring commandLine;
  AppendQuoted(commandLine, application);
  for (const std::string& argument : arguments) {
    commandLine += L' ';
    AppendQuoted(commandLine, Widen(argument));
  }

  Pipe outputPipe;
  Pipe errorPipe;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  Handle input{::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr)};
  if (input.get() == INVALID_HANDLE_VALUE) {
    Fail("CreateFileW NUL");
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output == Output::Closed ? nullptr : outputPipe.write.get();
  startup.hStdError = errorPipe.write.get();
  if (output == Output::BrokenPipe) {
    outputPipe.read.Close();
  }

  // Declared before the child, so that on the way out the child has ended, and
  // the pipe with it, before the reader is joined.
  ProgramRun run;
  std::optional<PipeReader> errorReader;
  PROCESS_INFORMATION process{};
  const Clock::time_point start = Clock::now();
  {
    const ScopedEnvironment scoped{environment};
    if (::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                         nullptr, nullptr, &startup, &process) == 0) {
      const DWORD error = ::GetLastError();
      FailWith(error, "cannot start " + program + " (CreateProcessW)");
    }
  }
  Child child{process};
  outputPipe.write.Close();
  errorPipe.write.Close();

  errorReader.emplace(errorPipe.read.get(), run.errors, start);
  if (outputPipe.read.get() != nullptr) {
    Drain(outputPipe.read.get(), run.output, start, &run.firstOutputAt);
  }
  errorReader->Join();

  const DWORD code = child.Wait();
  run.runTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  // Exit codes from 0xC0000000 are the system's own: a crash, not an exit.
  run.exited = code < 0xC0000000U;
  run.status = static_cast<int>(code);
  return run;
}
