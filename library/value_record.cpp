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
  // The whole field in one fixed-size copy, then cut at the terminator.
  std::string text(valueRecord.text.data(), valueRecord.text.size());
  text.erase(kestrane::detail::TextOf(valueRecord).size());
  return text;
}
