// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>

#include <cstdint>

#include "kestrane/kestrane.h"
#include "library_sequence.h"

namespace {

// Each operation on the record the program leaves behind: -120, converted.
void PrepareRecord() {
  // SetLimits zeroes the value, so it must precede SetValue; Convert comes last because it reads
  // what was stored.
  SetLimits();
  SetValue(-120);
  Convert();
}

void BM_SetLimits(benchmark::State& state) {
  for (auto _ : state) {
    SetLimits();
  }
}

void BM_SetValue(benchmark::State& state) {
  for (auto _ : state) {
    SetValue(-120);
  }
}

// Values whose decimal forms have 1, 2, 3 and 4 characters (the last cut to 3).
void BM_Convert(benchmark::State& state) {
  SetLimits();
  SetValue(static_cast<std::int8_t>(state.range(0)));
  for (auto _ : state) {
    // Convert leaves the value alone, so each pass repeats the same work.
    Convert();
  }
}

void BM_GetValue(benchmark::State& state) {
  PrepareRecord();
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetValue());
  }
}

void BM_ValidateDataIntegrity(benchmark::State& state) {
  PrepareRecord();
  for (auto _ : state) {
    // The text "-12" reads as -12 against a stored -120, so each call parses digits and returns
    // ValueMismatch, 4.
    benchmark::DoNotOptimize(ValidateDataIntegrity());
  }
}

// Needs no PrepareRecord, since the sequence resets the record itself; each pass yields 0 + 4 + 3
// = 7.
void BM_LibrarySequence(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(LibrarySequence());
  }
}

BENCHMARK(BM_SetLimits);
BENCHMARK(BM_SetValue);
BENCHMARK(BM_Convert)->ArgName("value")->Arg(7)->Arg(-7)->Arg(127)->Arg(-120);
BENCHMARK(BM_GetValue);
BENCHMARK(BM_ValidateDataIntegrity);
BENCHMARK(BM_LibrarySequence);

}  // namespace

BENCHMARK_MAIN();
