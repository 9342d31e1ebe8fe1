// SPDX-License-Identifier: MIT
#ifndef KESTRANE_TESTS_PRINTING_H
#define KESTRANE_TESTS_PRINTING_H

// Values in failure messages as a person would write them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>

// `bytes` as a C++ string literal: printable characters as they are, the rest
// as escapes that read back as the same bytes.
inline std::string Quoted(std::string_view bytes) {
  constexpr std::string_view kEscaped{"\"\\\a\b\f\n\r\t\v"};
  constexpr std::string_view kEscapes{"\"\\abfnrtv"};  // the letter after the backslash
  std::string literal{'"'};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto code = static_cast<unsigned char>(bytes[i]);
    const bool octalDigitNext = i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '7';
    if (const std::size_t escaped = kEscaped.find(bytes[i]); escaped != std::string_view::npos) {
      literal.append({'\\', kEscapes[escaped]});
    } else if (code >= ' ' && code <= '~') {
      literal.push_back(bytes[i]);
    } else if (code == 0 && !octalDigitNext) {
      literal.append("\\0");
    } else {  // three octal digits, which no digit after them can extend
      literal.append({'\\', static_cast<char>('0' + (code >> 6U)),
                      static_cast<char>('0' + ((code >> 3U) & 7U)),
                      static_cast<char>('0' + (code & 7U))});
    }
  }
  literal.push_back('"');
  return literal;
}

// GoogleTest shows a std::chrono::duration as its bytes, and namespace std may
// not be given a PrintTo; durations are compared through this instead:
//   EXPECT_PRED_FORMAT2(LastsAtLeast, run.runTime, kPause);
inline ::testing::AssertionResult LastsAtLeast(const char* durationText, const char* boundText,
                                               std::chrono::milliseconds duration,
                                               std::chrono::milliseconds bound) {
  if (duration >= bound) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << durationText << " is " << duration.count() << " ms, less than " << boundText << ", "
         << bound.count() << " ms";
}

#endif  // KESTRANE_TESTS_PRINTING_H
