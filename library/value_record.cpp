// SPDX-License-Identifier: MIT
#include "value_record.h"

#include <charconv>
#include <string>

#include "kestrane/kestrane.h"

namespace kestrane::detail {

ValueRecord valueRecord;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace kestrane::detail

using kestrane::detail::kMaxTextLength;
using kestrane::detail::valueRecord;

void SetLimits() noexcept {
  valueRecord = {};
  valueRecord.limit = static_cast<std::uint8_t>(kMaxTextLength);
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
  static_cast<void>(std::to_chars(text.data(), text.data() + kMaxTextLength, kept));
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
