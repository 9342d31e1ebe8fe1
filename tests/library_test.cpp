// SPDX-License-Identifier: MIT
// The exported operations of the built shared library, each test on a fresh
// load of it, so that every sequence starts from the record as loaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "c_library_oracle.h"
#include "flag_names.h"
#include "fresh_library.h"
#include "printing.h"

namespace {

using kestrane::IntegrityFlags;
using kestrane::LimitChanged;
using kestrane::ValueMismatch;

struct Step {
  enum class Operation { SetLimits, SetValue, Convert };
  Operation operation;
  std::int8_t value = 0;
};

constexpr Step Reset{Step::Operation::SetLimits};
constexpr Step Convert{Step::Operation::Convert};
constexpr Step Store(std::int8_t value) { return {Step::Operation::SetValue, value}; }

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  std::string text;      // what GetValue returns afterwards
  IntegrityFlags flags;  // what ValidateDataIntegrity returns afterwards
};

void PrintTo(const SequenceCase& sequence, std::ostream* os) {
  *os << sequence.name << ": ";
  const char* separator = "";
  for (const Step& step : sequence.steps) {
    *os << separator;
    separator = ", ";
    switch (step.operation) {
      case Step::Operation::SetLimits:
        *os << "SetLimits";
        break;
      case Step::Operation::SetValue:
        *os << "SetValue(" << int{step.value} << ")";
        break;
      case Step::Operation::Convert:
        *os << "Convert";
        break;
    }
  }
  *os << (sequence.steps.empty() ? "as loaded" : "") << ", then GetValue " << Quoted(sequence.text)
      << " and flags " << FlagNames(sequence.flags);
}

class Sequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Sequence, LeavesTheExpectedTextAndFlags) {
  FreshLibrary library;
  for (const Step& step : GetParam().steps) {
    switch (step.operation) {
      case Step::Operation::SetLimits:
        library.SetLimits();
        break;
      case Step::Operation::SetValue:
        library.SetValue(step.value);
        break;
      case Step::Operation::Convert:
        library.Convert();
        break;
    }
  }
  // Twice each: reading the record must not change it.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(library.GetValue(), GetParam().text);
    EXPECT_EQ(library.ValidateDataIntegrity(), GetParam().flags);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Operations, Sequence,
    ::testing::Values(
        SequenceCase{"AsLoaded", {}, "", LimitChanged},
        SequenceCase{"ConvertAsLoaded", {Convert}, "0", LimitChanged},
        SequenceCase{"StoreBeforeAnyReset", {Store(5)}, "", LimitChanged},
        SequenceCase{"MismatchBeforeAnyReset", {Store(5), Convert, Store(7)}, "5",
                     LimitChanged | ValueMismatch},
        SequenceCase{"StoredButNotConverted", {Reset, Store(5)}, "", 0},
        SequenceCase{"TextKeepsTheLastConversion",
                     {Reset, Store(1), Convert, Store(2), Store(3)}, "1", ValueMismatch},
        SequenceCase{"ShorterTextReplacesLonger", {Reset, Store(-99), Convert, Store(5), Convert},
                     "5", 0},
        SequenceCase{"ResetEmptiesTheText", {Reset, Store(5), Convert, Reset}, "", 0},
        SequenceCase{"ResetZeroesTheValue", {Reset, Store(5), Convert, Reset, Convert}, "0", 0},
        SequenceCase{"ProgramSequence", {Reset, Store(-120), Convert}, "-12", ValueMismatch}),
    [](const auto& test) { return test.param.name; });
// clang-format on

// Every value through the public sequence, against the C library's own "%d"
// into the 4-byte field and its own atoi.
TEST(AllValues, AgreeWithSnprintfAndAtoi) {
  FreshLibrary library;
  for (int value = INT8_MIN; value <= INT8_MAX; ++value) {
    SCOPED_TRACE("value " + std::to_string(value));
    library.SetLimits();
    library.SetValue(static_cast<std::int8_t>(value));
    EXPECT_EQ(library.ValidateDataIntegrity(), 0U);
    library.Convert();

    const std::string expected = PrintIntoField(value);
    EXPECT_EQ(library.GetValue(), expected);
    EXPECT_EQ(library.ValidateDataIntegrity(), FlagsByTheCLibrary(expected, 3, value));
  }
}

// The flags are part of the interface: callers built against any header read
// them as these numbers.
TEST(IntegrityFlags, KeepTheirPublishedValues) {
  EXPECT_EQ(kestrane::TextTooLong, 1U);
  EXPECT_EQ(kestrane::LimitChanged, 2U);
  EXPECT_EQ(kestrane::ValueMismatch, 4U);
}

// Fresh loads are independent of each other and of this process's history.
TEST(FreshLoad, StartsFromZeroAfterAnotherInstanceWasUsed) {
  FreshLibrary used;
  used.SetLimits();
  used.SetValue(42);
  used.Convert();
  FreshLibrary fresh;
  EXPECT_EQ(fresh.GetValue(), "");
  EXPECT_EQ(fresh.ValidateDataIntegrity(), LimitChanged);
  EXPECT_EQ(used.GetValue(), "42");
}

// The loader tells the library of every thread that starts and ends (on
// Windows through its entry routine); none of that may touch the record.
TEST(FreshLoad, ThreadsStartingAndEndingLeaveTheRecordAlone) {
  FreshLibrary library;
  library.SetLimits();
  library.SetValue(5);
  library.Convert();
  std::thread{[] {}}.join();
  EXPECT_EQ(library.GetValue(), "5");
  EXPECT_EQ(library.ValidateDataIntegrity(), 0U);
}

}  // namespace
