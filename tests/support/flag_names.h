// SPDX-License-Identifier: MIT
#ifndef KESTRANE_TESTS_FLAG_NAMES_H
#define KESTRANE_TESTS_FLAG_NAMES_H

#include <array>
#include <string>
#include <utility>

#include "kestrane/kestrane.h"

// A flag set as the code writes it: "LimitChanged | ValueMismatch", or "0";
// bits that no flag names as a number after the names.
inline std::string FlagNames(kestrane::IntegrityFlags flags) {
  constexpr std::array<std::pair<kestrane::IntegrityFlags, const char*>, 3> kNames{{
      {kestrane::TextTooLong, "TextTooLong"},
      {kestrane::LimitChanged, "LimitChanged"},
      {kestrane::ValueMismatch, "ValueMismatch"},
  }};
  std::string names;
  for (const auto& [flag, name] : kNames) {
    if ((flags & flag) != 0) {
      names.append(names.empty() ? "" : " | ").append(name);
      flags &= ~flag;
    }
  }
  if (flags != 0 || names.empty()) {
    names.append(names.empty() ? "" : " | ").append(std::to_string(flags));
  }
  return names;
}

#endif  // KESTRANE_TESTS_FLAG_NAMES_H
