// SPDX-License-Identifier: MIT
#include "fresh_library.h"

#include <random>
#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// Where the test's build put the library (a compile definition), in UTF-8,
// which Windows would otherwise read in its ANSI code page.
const std::filesystem::path kLibraryFile = std::filesystem::u8path(KESTRANE_LIBRARY_FILE);

// A loader hands back the instance it already has for a file it has loaded,
// so each instance gets a file of its own.
std::filesystem::path CopyOfTheLibrary() {
  std::random_device random;
  std::filesystem::path copy =
      std::filesystem::temp_directory_path() /
      ("kestrane-fresh-" + std::to_string(random()) + "-" + kLibraryFile.filename().string());
  std::filesystem::copy_file(kLibraryFile, copy);
  return copy;
}

#if defined(_WIN32)
void* Open(const std::filesystem::path& file) { return ::LoadLibraryW(file.c_str()); }
void Close(void* handle) { ::FreeLibrary(static_cast<HMODULE>(handle)); }
void* Lookup(void* handle, const char* name) {
  // Through void(*)(), the one cast between function types that is never a surprise.
  return reinterpret_cast<void*>(
      reinterpret_cast<void (*)()>(::GetProcAddress(static_cast<HMODULE>(handle), name)));
}
#else
void* Open(const std::filesystem::path& file) {
  return ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void Close(void* handle) { ::dlclose(handle); }
void* Lookup(void* handle, const char* name) { return ::dlsym(handle, name); }
#endif

template <typename Function>
Function As(void* symbol) {
  return reinterpret_cast<Function>(symbol);
}

}  // namespace

FreshLibrary::FreshLibrary() : copy_{CopyOfTheLibrary()}, handle_{Open(copy_)} {
  try {
    if (handle_ == nullptr) {
      throw std::runtime_error("cannot load " + copy_.string());
    }
    SetLimits = As<decltype(SetLimits)>(Find("SetLimits"));
    SetValue = As<decltype(SetValue)>(Find("SetValue"));
    Convert = As<decltype(Convert)>(Find("Convert"));
    GetValue = As<decltype(GetValue)>(Find("GetValue"));
    ValidateDataIntegrity = As<decltype(ValidateDataIntegrity)>(Find("ValidateDataIntegrity"));
  } catch (...) {
    Release();
    throw;
  }
}

FreshLibrary::~FreshLibrary() { Release(); }

void FreshLibrary::Release() noexcept {
  if (handle_ != nullptr) {
    Close(handle_);
  }
  std::error_code ignored;
  std::filesystem::remove(copy_, ignored);
}

void* FreshLibrary::Find(const char* name) const {
  void* symbol = Lookup(handle_, name);
  if (symbol == nullptr) {
    throw std::runtime_error(std::string{"the library does not export "} + name);
  }
  return symbol;
}
