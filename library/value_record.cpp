// SPDX-License-Identifier: MIT
#include "value_record.h"

#include <cassert>
#include <charconv>
#include <string>
#include <system_error>

#include "kestrane/kestrane.h"

namespace kestrane::detail {

ValueRecord valueRecord;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace kestrane::detail

using kestrane::detail::kMaxTextLength;
using kestrane::detail::valueRecord;

void SetLimits() noexcept {
  valueRecord = {};
  valueRecord.limit = kestrane::detail::kLimit;
}

void SetValue(std::int8_t value) noexcept { valueRecord.value = value; }

void Convert() noexcept {
  // The field holds kMaxTextLength characters. The four-character forms of
  // -128..-100 keep their first three, which spell the value without its last
  // digit ("-12" for -120).
  const int value = valueRecord.value;
  const int kept = value < -99 ? value / 10 : value;
  auto& text = valueRecord.text;
  text = {};
  const std::to_chars_result result =
      std::to_chars(text.data(), text.data() + kMaxTextLength, kept);
  // -99..127 takes at most 3 characters, so there is always room.
  assert(result.ec == std::errc{});
  static_cast<void>(result);
}

std::string GetValue() noexcept {
#if KESTRANE_RUNTIME_LIBSTDCXX && !KESTRANE_RUNTIME_CXX11_ABI
  // libstdc++'s old std::string keeps every non-empty text on the heap. Built
  // at its final length, an empty text takes the shared empty string and
  // allocates nothing.
  return std::string{kestrane::detail::TextOf(valueRecord)};
#else
  // The small-string buffer holds the whole field, so one fixed-size copy of
  // its 4 bytes (a single move) and a cut at the terminator never allocate
  // and need no loop.
  std::string text(valueRecord.text.data(), valueRecord.text.size());
  text.erase(kestrane::detail::TextOf(valueRecord).size());
  return text;
#endif
}
