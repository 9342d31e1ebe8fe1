// SPDX-License-Identifier: MIT
#ifndef KESTRANE_TESTS_FRESH_LIBRARY_H
#define KESTRANE_TESTS_FRESH_LIBRARY_H

#include <filesystem>

#include "kestrane/kestrane.h"

// The five operations of one instance of the library.
struct KestraneOperations {
  decltype(&::SetLimits) SetLimits = nullptr;
  decltype(&::SetValue) SetValue = nullptr;
  decltype(&::Convert) Convert = nullptr;
  decltype(&::GetValue) GetValue = nullptr;
  decltype(&::ValidateDataIntegrity) ValidateDataIntegrity = nullptr;
};

// A fresh instance of the built Kestrane shared library: a private copy of its
// file, loaded on its own, so that its record is as loading leaves it, whatever
// ran before in this process. The operations are looked up by their exported
// names, as the program's loader binds them.
class FreshLibrary : public KestraneOperations {
 public:
  FreshLibrary();
  ~FreshLibrary();
  FreshLibrary(const FreshLibrary&) = delete;
  FreshLibrary& operator=(const FreshLibrary&) = delete;
  FreshLibrary(FreshLibrary&&) = delete;
  FreshLibrary& operator=(FreshLibrary&&) = delete;

 private:
  void* Find(const char* name) const;
  void Release() noexcept;

  std::filesystem::path copy_;
  void* handle_ = nullptr;
};

#endif  // KESTRANE_TESTS_FRESH_LIBRARY_H
