// SPDX-License-Identifier: MIT
// The record behind the exported operations. Internal: the shared library does
// not export it, and only the library's own sources and its tests include this.
#ifndef KESTRANE_VALUE_RECORD_H
#define KESTRANE_VALUE_RECORD_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrane::detail {

struct ValueRecord {
  // Zero-terminated: what the last Convert wrote, the decimal form of the
  // value it saw cut to 3 characters ("-12" for -120). SetValue leaves it as
  // it was, so it may stand for an older value; empty after SetLimits.
  std::array<char, 4> text;
  std::uint8_t limit;
  std::int8_t value;
};

static_assert(sizeof(ValueRecord) == 6, "the record is exactly its six bytes");

// Characters that `text` holds before its terminator.
inline constexpr std::size_t kMaxTextLength = sizeof(ValueRecord::text) - 1;

// What SetLimits stores in `limit`, and what ValidateDataIntegrity expects to
// find there: the text's capacity.
inline constexpr std::uint8_t kLimit = 3;
static_assert(kLimit == kMaxTextLength, "the limit gives the text's capacity");

// The process-wide record: static storage, so zero-filled at load.
extern ValueRecord valueRecord;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// The characters of `text` up to its terminator, never looking past the field:
// a field without a terminator yields all four bytes.
inline std::string_view TextOf(const ValueRecord& record) noexcept {
  const auto* begin = record.text.data();
  const auto* end = std::find(begin, begin + record.text.size(), '\0');
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace kestrane::detail

#endif  // KESTRANE_VALUE_RECORD_H
