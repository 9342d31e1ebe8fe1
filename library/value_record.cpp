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
  // "-128" is the longest form; only the first kMaxTextLength characters fit.
  std::array<char, 4> digits{};
  const auto [end, error] =
      std::to_chars(digits.data(), digits.data() + digits.size(), int{valueRecord.value});
  static_cast<void>(error);  // four characters always suffice
  const auto length = std::min<std::size_t>(static_cast<std::size_t>(end - digits.data()), kMaxTextLength);

  std::array<char, 4> text{};
  std::copy_n(digits.begin(), length, text.begin());
  valueRecord.text = text;
}

std::string GetValue() noexcept { return std::string{kestrane::detail::TextOf(valueRecord)}; }
