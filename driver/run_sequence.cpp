// SPDX-License-Identifier: MIT
#include "run_sequence.h"

#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>

#include "kestrane/kestrane.h"
#include "pause.h"

namespace {

constexpr std::int8_t kStoredValue = -120;
// The build gives the pause's length and the output texts (CMakeLists.txt).
constexpr std::chrono::milliseconds kPause{NURVASK_PAUSE_MILLISECONDS};

// std::endl flushes, so each line is out before the program goes on (and
// before the pause).
void WarnIfCompromised(kestrane::IntegrityFlags flags) {
  if (flags != 0) {
    std::cout << NURVASK_INTEGRITY_WARNING << std::endl;
  }
}

}  // namespace

void RunSequence() {
  SetLimits();
  SetValue(kStoredValue);
  WarnIfCompromised(ValidateDataIntegrity());
  Pause(kPause);
  Convert();
  const std::string text = GetValue();
  std::cout << NURVASK_RESULT_PREFIX << text << std::endl;
  WarnIfCompromised(ValidateDataIntegrity());
}
