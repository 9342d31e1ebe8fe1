// SPDX-License-Identifier: MIT
// A stand-in for Kestrane with the same five exports, for the program's paths
// that the real library never takes. Scripted through the environment:
//   KESTRANE_STAND_IN_CHECKS  results of the successive integrity checks, e.g. "1 0"
//                             (a missing one is 0)
//   KESTRANE_STAND_IN_TEXT    what GetValue returns
// Each call is written as a line to standard error, so a test sees the order.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "kestrane/kestrane.h"

namespace {

std::string Setting(const char* name) {
  const char* setting = std::getenv(name);  // NOLINT(concurrency-mt-unsafe): one thread
  return setting == nullptr ? std::string{} : std::string{setting};
}

void Trace(const std::string& call) { std::cerr << call << '\n'; }

}  // namespace

void SetLimits() noexcept { Trace("SetLimits"); }

void SetValue(std::int8_t value) noexcept { Trace("SetValue " + std::to_string(value)); }

void Convert() noexcept { Trace("Convert"); }

std::string GetValue() noexcept {
  Trace("GetValue");
  return Setting("KESTRANE_STAND_IN_TEXT");
}

kestrane::IntegrityFlags ValidateDataIntegrity() noexcept {
  Trace("ValidateDataIntegrity");
  static std::istringstream checks{Setting("KESTRANE_STAND_IN_CHECKS")};
  kestrane::IntegrityFlags flags = 0;
  checks >> flags;
  return flags;
}
