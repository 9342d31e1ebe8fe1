// SPDX-License-Identifier: MIT
#ifndef KESTRANE_TESTS_C_LIBRARY_ORACLE_H
#define KESTRANE_TESTS_C_LIBRARY_ORACLE_H

// The C library's own answers, for checking the library against code it does
// not share.
#include <array>
#include <cstdio>
#include <string>

// What "%d" leaves in a 4-byte field: the whole form, or its first three
// characters when it needs four.
inline std::string PrintIntoField(int value) {
  std::array<char, 4> field{};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"  // the truncation is the point
#endif
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the C library's own formatting is the point
  static_cast<void>(std::snprintf(field.data(), field.size(), "%d", value));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  return field.data();
}

#endif  // KESTRANE_TESTS_C_LIBRARY_ORACLE_H
