#include <algorithm>
#include <charconv>
#include <string_view>

#include "kestrane/kestrane.h"
#include "value_record.h"

namespace {

// White space as atoi skips it in the "C" locale, which the library never changes.
constexpr bool IsSpace(char c) noexcept {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// atoi's reading of `text`: leading white space, one optional sign, then digits
// up to the first non-digit; no digits read as 0. Four characters cannot overflow.
int ReadAsAtoi(std::string_view text) noexcept {
  const char* const end = text.data() + text.size();
  const char* it = std::find_if_not(text.data(), end, IsSpace);
  const bool negative = it != end && *it == '-';
  if (it != end && (*it == '-' || *it == '+')) {
    ++it;
  }
  // Unsigned, so that a second sign stops the reading as it stops atoi.
  unsigned magnitude = 0;
  static_cast<void>(std::from_chars(it, end, magnitude));
  const int number = static_cast<int>(magnitude);
  return negative ? -number : number;
}

}  // namespace

kestrane::IntegrityFlags ValidateDataIntegrity() noexcept {
  using kestrane::detail::kMaxTextLength;
  const auto& record = kestrane::detail::valueRecord;
  const std::string_view text = kestrane::detail::TextOf(record);

  kestrane::IntegrityFlags flags = 0;
  if (text.size() > kMaxTextLength) {
    flags |= kestrane::TextTooLong;
  }
  if (record.limit != kMaxTextLength) {
    flags |= kestrane::LimitChanged;
  }
  // An empty text was never converted, so it cannot disagree with the value.
  if (!text.empty() && ReadAsAtoi(text) != int{record.value}) {
    flags |= kestrane::ValueMismatch;
  }
  return flags;
}
