// SPDX-License-Identifier: MIT
#ifndef KESTRANE_TESTS_C_LIBRARY_ORACLE_H
#define KESTRANE_TESTS_C_LIBRARY_ORACLE_H

// The C library's own answers for a record's text field: strlen, atoi and
// "%d", for checking the library against code it does not share.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kestrane/kestrane.h"

// The record's text field: four bytes, terminated or not.
using TextField = std::array<char, 4>;

// What "%d" leaves in a 4-byte field: the whole form, or its first three
// characters when it needs four.
inline std::string PrintIntoField(int value) {
  TextField field{};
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

// The field's text as strlen reads it from a copy with one more zero byte.
inline std::string TextOfField(const TextField& field) {
  std::array<char, sizeof(TextField) + 1> terminated{};
  std::memcpy(terminated.data(), field.data(), field.size());
  return terminated.data();
}

// The number that atoi reads in `text`.
inline int NumberOfText(const std::string& text) {
  return std::atoi(text.c_str());  // NOLINT(cert-err34-c): atoi is the oracle
}

// The flags that strlen and atoi say a record of `text`, `limit` and `value`
// deserves.
inline kestrane::IntegrityFlags FlagsByTheCLibrary(const std::string& text, int limit, int value) {
  const std::size_t length = std::strlen(text.c_str());
  kestrane::IntegrityFlags flags = 0;
  if (length > 3) {
    flags |= kestrane::TextTooLong;
  }
  if (limit != 3) {
    flags |= kestrane::LimitChanged;
  }
  if (length > 0 && NumberOfText(text) != value) {
    flags |= kestrane::ValueMismatch;
  }
  return flags;
}

#endif  // KESTRANE_TESTS_C_LIBRARY_ORACLE_H
