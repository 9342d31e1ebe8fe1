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
  // Room for "-128", the longest form, and a terminator; the field keeps the
  // first kMaxTextLength characters.
  std::array<char, sizeof(valueRecord.text) + 1> digits{};
  static_cast<void>(
      std::to_chars(digits.data(), digits.data() + digits.size(), int{valueRecord.value}));
  digits[kMaxTextLength] = '\0';
  std::copy_n(digits.begin(), valueRecord.text.size(), valueRecord.text.begin());
}

std::string GetValue() noexcept {
  // The whole field in one fixed-size copy, then cut at the terminator.
  std::string text(valueRecord.text.data(), valueRecord.text.size());
  text.erase(kestrane::detail::TextOf(valueRecord).size());
  return text;
}
