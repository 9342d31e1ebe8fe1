// SPDX-License-Identifier: MIT
#ifndef KESTRANE_BENCH_LIBRARY_SEQUENCE_H
#define KESTRANE_BENCH_LIBRARY_SEQUENCE_H

#include <cstddef>
#include <string>

#include "kestrane/kestrane.h"

// The program's sequence of library calls, without its pause and its output.
// The result only keeps the calls' answers in use.
inline std::size_t LibrarySequence() {
  SetLimits();
  SetValue(-120);
  const kestrane::IntegrityFlags first = ValidateDataIntegrity();
  Convert();
  const std::string text = GetValue();
  return first + ValidateDataIntegrity() + text.size();
}

#endif  // KESTRANE_BENCH_LIBRARY_SEQUENCE_H
