// SPDX-License-Identifier: MIT
#include <windows.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "run_program.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
  throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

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

// Variables set in this process for as long as it lives, so the child inherits them.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const Environment& environment) {
    for (const auto& [name, value] : environment) {
      std::wstring wideName = Widen(name);
      std::vector<wchar_t> old(32767);  // the longest value a variable can have
      const DWORD length =
          ::GetEnvironmentVariableW(wideName.c_str(), old.data(), static_cast<DWORD>(old.size()));
      saved_.emplace_back(wideName,
                          length > 0 ? std::optional<std::wstring>{old.data()} : std::nullopt);
      ::SetEnvironmentVariableW(wideName.c_str(), Widen(value).c_str());
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      ::SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ScopedEnvironment(ScopedEnvironment&&) = delete;
  ScopedEnvironment& operator=(ScopedEnvironment&&) = delete;

 private:
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> saved_;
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

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = output == Output::Closed ? nullptr : outputPipe.write.get();
  startup.hStdError = errorPipe.write.get();
  if (output == Output::BrokenPipe) {
    outputPipe.read.Close();
  }

  PROCESS_INFORMATION process{};
  const Clock::time_point start = Clock::now();
  {
    const ScopedEnvironment scoped{environment};
    if (::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                         nullptr, nullptr, &startup, &process) == 0) {
      Fail("CreateProcessW");
    }
  }
  const Handle processHandle{process.hProcess};
  const Handle threadHandle{process.hThread};
  outputPipe.write.Close();
  errorPipe.write.Close();

  ProgramRun run;
  std::thread errorReader;
  if (errorPipe.read.get() != nullptr) {
    errorReader = std::thread{Drain, errorPipe.read.get(), std::ref(run.errors), start, nullptr};
  }
  if (outputPipe.read.get() != nullptr) {
    Drain(outputPipe.read.get(), run.output, start, &run.firstOutputAt);
  }
  errorReader.join();

  ::WaitForSingleObject(processHandle.get(), INFINITE);
  run.runTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  DWORD code = 0;
  ::GetExitCodeProcess(processHandle.get(), &code);
  // Exit codes from 0xC0000000 are the system's own: a crash, not an exit.
  run.exited = code < 0xC0000000U;
  run.status = static_cast<int>(code);
  return run;
}
