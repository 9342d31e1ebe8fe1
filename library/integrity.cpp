// SPDX-License-Identifier: MIT
#include <string_view>

#include "kestrane/kestrane.h"
#include "value_record.h"

namespace {

// White space as atoi skips it in the "C" locale, which the library never
// changes: ' ' and '\t' to '\r'. Asking first whether c is above ' ' settles
// it at once for digits and signs.
constexpr bool IsSpace(char c) noexcept {
  return c <= ' ' && (c == ' ' || (c >= '\t' && c <= '\r'));
}

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// atoi's reading of `text`: leading white space, one optional sign, then digits
// up to the first non-digit; no digits read as 0. Four digits cannot overflow.
int ReadAsAtoi(std::string_view text) noexcept {
  const char* it = text.data();
  const char* const end = it + text.size();
  while (it != end && IsSpace(*it)) {
    ++it;
  }
  const bool negative = it != end && *it == '-';
  if (it != end && (*it == '-' || *it == '+')) {
    ++it;
  }
  int magnitude = 0;
  for (; it != end && IsDigit(*it); ++it) {
    magnitude = magnitude * 10 + (*it - '0');
  }
  return negative ? -magnitude : magnitude;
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
  if (record.limit != kestrane::detail::kLimit) {
    flags |= kestrane::LimitChanged;
  }
  // An empty text was never converted, so it cannot disagree with the value.
  if (!text.empty() && ReadAsAtoi(text) != int{record.value}) {
    flags |= kestrane::ValueMismatch;
  }
  return flags;
}
