// SPDX-License-Identifier: MIT
// The program's sequence against doubles of the library and of the pause,
// defined here, which record each call with its argument: the order of the
// calls and the pause's length, exactly, with no clock to depend on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/kestrane.h"
#include "pause.h"
#include "run_sequence.h"

namespace {

std::vector<std::string> calls;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void Record(std::string call) { calls.push_back(std::move(call)); }

}  // namespace

void SetLimits() noexcept { Record("SetLimits"); }
void SetValue(std::int8_t value) noexcept { Record("SetValue " + std::to_string(value)); }
void Convert() noexcept { Record("Convert"); }
std::string GetValue() noexcept {
  Record("GetValue");
  return "7";
}
kestrane::IntegrityFlags ValidateDataIntegrity() noexcept {
  Record("ValidateDataIntegrity");
  return 0;
}
void Pause(std::chrono::milliseconds duration) {
  Record("Pause " + std::to_string(duration.count()) + " ms");
}

namespace {

TEST(Sequence, PausesOnceFor3000MillisecondsAfterTheFirstCheckAndBeforeConvert) {
  std::ostringstream output;
  std::streambuf* const standardOutput = std::cout.rdbuf(output.rdbuf());
  RunSequence();
  std::cout.rdbuf(standardOutput);

  const std::vector<std::string> expected = {
      "SetLimits", "SetValue -120", "ValidateDataIntegrity", "Pause 3000 ms",
      "Convert",   "GetValue",      "ValidateDataIntegrity"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(output.str(), "Converted number is:7\n");
}

}  // namespace
