// SPDX-License-Identifier: MIT
#ifndef KESTRANE_TESTS_RECORD_ORACLE_H
#define KESTRANE_TESTS_RECORD_ORACLE_H

// What the C library makes of a record's bytes, for the tests that write them.
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kestrane/kestrane.h"
#include "value_record.h"

// The field's text as strlen reads it from a copy with one more zero byte.
inline std::string TextByTheCLibrary(const kestrane::detail::ValueRecord& record) {
  std::array<char, sizeof(record.text) + 1> terminated{};
  std::memcpy(terminated.data(), record.text.data(), record.text.size());
  return terminated.data();
}

// The flags that strlen and atoi say the record deserves.
inline kestrane::IntegrityFlags FlagsByTheCLibrary(const kestrane::detail::ValueRecord& record) {
  const std::string text = TextByTheCLibrary(record);
  kestrane::IntegrityFlags flags = 0;
  if (text.size() > 3) {
    flags |= kestrane::TextTooLong;
  }
  if (record.limit != 3) {
    flags |= kestrane::LimitChanged;
  }
  if (!text.empty() && std::atoi(text.c_str()) != record.value) {  // NOLINT(cert-err34-c)
    flags |= kestrane::ValueMismatch;
  }
  return flags;
}

#endif  // KESTRANE_TESTS_RECORD_ORACLE_H
