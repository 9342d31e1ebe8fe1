// SPDX-License-Identifier: MIT
#include "run_sequence.h"

#include <cstdint>
#include <iostream>
#include <string>

#include "kestrane/kestrane.h"
#include "nurvask_config.h"
#include "pause.h"

namespace {

constexpr std::int8_t kStoredValue = -120;

// std::endl flushes, so each line is out before the program goes on (and
// before the pause).
void WarnIfCompromised(kestrane::IntegrityFlags flags) {
  if (flags != 0) {
    std::cout << nurvask::kIntegrityWarning << std::endl;
  }
}

}  // namespace

void RunSequence() {
  SetLimits();
  SetValue(kStoredValue);
  WarnIfCompromised(ValidateDataIntegrity());
  Pause(nurvask::kPause);
  Convert();
  const std::string text = GetValue();
  std::cout << nurvask::kResultPrefix << text << std::endl;
  WarnIfCompromised(ValidateDataIntegrity());
}
