// SPDX-License-Identifier: MIT
// The operations against record contents that they cannot produce themselves,
// written straight into the library's record (this program links the library's
// objects, not the shared library).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "c_library_oracle.h"
#include "flag_names.h"
#include "kestrane/kestrane.h"
#include "printing.h"
#include "value_record.h"

namespace {

using kestrane::IntegrityFlags;
using kestrane::LimitChanged;
using kestrane::TextTooLong;
using kestrane::ValueMismatch;
using kestrane::detail::ValueRecord;
using kestrane::detail::valueRecord;
using std::string_view_literals::operator""sv;

// `text` is the field's four bytes exactly, embedded zeros included (a "..."sv literal).
ValueRecord Record(std::string_view text, std::uint8_t limit, std::int8_t value) {
  ValueRecord record{};
  if (text.size() != record.text.size()) {
    throw std::invalid_argument("a record's text is four bytes");
  }
  std::copy(text.begin(), text.end(), record.text.begin());
  record.limit = limit;
  record.value = value;
  return record;
}

// The record's bytes as the table writes them.
std::string Bytes(const ValueRecord& record) {
  return "text " + Quoted({record.text.data(), record.text.size()}) + ", limit " +
         std::to_string(record.limit) + ", value " + std::to_string(record.value);
}

struct IntegrityCase {
  const char* name;
  ValueRecord record;
  IntegrityFlags flags;
};

void PrintTo(const IntegrityCase& integrity, std::ostream* os) {
  *os << integrity.name << ": " << Bytes(integrity.record) << ", flags "
      << FlagNames(integrity.flags);
}

class Integrity : public ::testing::TestWithParam<IntegrityCase> {};

TEST_P(Integrity, FlagsWhatIsInconsistent) {
  valueRecord = GetParam().record;
  EXPECT_EQ(ValidateDataIntegrity(), GetParam().flags);
  EXPECT_EQ(std::memcmp(&valueRecord, &GetParam().record, sizeof(ValueRecord)), 0)
      << "the check changed the record";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    RecordBytes, Integrity,
    ::testing::Values(
        IntegrityCase{"AllZero", Record("\0\0\0\0"sv, 0, 0), LimitChanged},
        IntegrityCase{"Reset", Record("\0\0\0\0"sv, 3, 0), 0},
        IntegrityCase{"LimitAboveThree", Record("\0\0\0\0"sv, 4, 0), LimitChanged},
        IntegrityCase{"LimitAtMaximum", Record("7\0\0\0"sv, 255, 7), LimitChanged},
        IntegrityCase{"FourCharactersMatching", Record("0000"sv, 3, 0), TextTooLong},
        IntegrityCase{"FourCharactersDiffering", Record("1234"sv, 3, 0), TextTooLong | ValueMismatch},
        IntegrityCase{"EverythingWrong", Record("1234"sv, 0, 0), TextTooLong | LimitChanged | ValueMismatch},
        IntegrityCase{"BytesAfterAnEmptyText", Record("\0999"sv, 3, 9), 0},
        IntegrityCase{"BytesAfterTheTerminator", Record("7\099"sv, 3, 7), 0},
        IntegrityCase{"LeadingWhiteSpace", Record(" \t12"sv, 3, 12), TextTooLong},
        IntegrityCase{"WhiteSpaceOnly", Record("\v\f\r\0"sv, 3, 0), 0},
        IntegrityCase{"PlusSign", Record("+12\0"sv, 3, 12), 0},
        IntegrityCase{"NegativeZero", Record("-0\0\0"sv, 3, 0), 0},
        IntegrityCase{"TwoSigns", Record("--1\0"sv, 3, 0), 0},
        IntegrityCase{"SignThenSpace", Record("- 1\0"sv, 3, 0), 0},
        IntegrityCase{"TrailingLetter", Record("12x\0"sv, 3, 12), 0},
        IntegrityCase{"NoDigitsIsZero", Record("x\0\0\0"sv, 3, 1), ValueMismatch},
        IntegrityCase{"ValueIsSigned", Record("255\0"sv, 3, -1), ValueMismatch},
        IntegrityCase{"NegativeValue", Record("-1\0\0"sv, 3, -1), 0},
        IntegrityCase{"TruncatedNegative", Record("-12\0"sv, 3, -120), ValueMismatch},
        IntegrityCase{"NonAsciiIsNotWhiteSpace", Record("\2405\0\0"sv, 3, 5), ValueMismatch},
        // A text without a terminator ends with the field: a digit in the
        // limit byte after it is no part of the number.
        IntegrityCase{"UnterminatedThenADigit", Record("   1"sv, '0', 1), TextTooLong | LimitChanged},
        IntegrityCase{"UnterminatedDigitsThenADigit", Record("0000"sv, '7', 7), TextTooLong | LimitChanged | ValueMismatch},
        IntegrityCase{"UnterminatedSignThenADigit", Record("   -"sv, '5', -5), TextTooLong | LimitChanged | ValueMismatch}),
    [](const auto& test) { return test.param.name; });
// clang-format on

// Every text of four bytes over an alphabet of all six white-space characters
// and their neighbours ('\b' and '\x0e' around '\t'..'\r', '\x1f' and '!'
// around ' '), signs, digits, a letter and the terminator, against the C
// library's own strlen and atoi.
TEST(Integrity, ReadsTheTextAsAtoiDoes) {
  constexpr std::array<char, 16> kAlphabet{'\0',   '\b', '\t', '\n', '\v', '\f', '\r', '\x0e',
                                           '\x1f', ' ',  '!',  '+',  '-',  '0',  '7',  'x'};
  constexpr std::array<std::int8_t, 5> kValues{-77, -7, 0, 7, 77};
  constexpr std::size_t kTexts =
      kAlphabet.size() * kAlphabet.size() * kAlphabet.size() * kAlphabet.size();
  for (std::size_t combination = 0; combination < kTexts; ++combination) {
    ValueRecord record{};
    record.limit = 3;
    for (std::size_t i = 0, rest = combination; i < 4; ++i, rest /= kAlphabet.size()) {
      record.text.at(i) = kAlphabet.at(rest % kAlphabet.size());
    }
    for (const std::int8_t value : kValues) {
      record.value = value;
      valueRecord = record;
      ASSERT_EQ(ValidateDataIntegrity(),
                FlagsByTheCLibrary(TextOfField(record.text), record.limit, record.value))
          << Bytes(record);
    }
  }
}

TEST(GetValue, ReadsNoFurtherThanTheField) {
  valueRecord = Record("abcd"sv, 3, 0x41);
  EXPECT_EQ(GetValue(), "abcd");
  valueRecord = Record("ab\0d"sv, 3, 0x41);
  EXPECT_EQ(GetValue(), "ab");
}

TEST(SetLimits, ZeroesEveryByteThenSetsTheLimit) {
  valueRecord = Record("abcd"sv, 7, -5);
  SetLimits();
  const ValueRecord expected = Record("\0\0\0\0"sv, 3, 0);
  EXPECT_EQ(std::memcmp(&valueRecord, &expected, sizeof(ValueRecord)), 0);
}

TEST(SetValue, TouchesNothingButTheValue) {
  valueRecord = Record("abcd"sv, 7, -5);
  SetValue(-2);
  EXPECT_EQ(GetValue(), "abcd");
  EXPECT_EQ(valueRecord.limit, 7);
  EXPECT_EQ(valueRecord.value, -2);
}

// Whatever the field held before, Convert leaves a terminated prefix of the
// C library's "%d" and writes neither limit nor value.
TEST(Convert, WritesOnlyATerminatedTextOfAtMostThreeCharacters) {
  for (int value = INT8_MIN; value <= INT8_MAX; ++value) {
    SCOPED_TRACE("value " + std::to_string(value));
    valueRecord = Record("wxyz"sv, 0x5A, static_cast<std::int8_t>(value));
    Convert();

    ASSERT_NE(std::memchr(valueRecord.text.data(), '\0', valueRecord.text.size()), nullptr);
    EXPECT_EQ(TextOfField(valueRecord.text), PrintIntoField(value));
    EXPECT_EQ(valueRecord.limit, 0x5A);
    EXPECT_EQ(valueRecord.value, value);
  }
}

}  // namespace
