// SPDX-License-Identifier: MIT
// Every one of the 2^32 possible text fields, against the C library's reading
// of them (c_library_oracle.h):
//   kestrane_all_texts SHARD SHARDS
// checks part SHARD (from 0) of SHARDS equal parts of them, so that the parts
// can run side by side, each in a process of its own with a record of its own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "c_library_oracle.h"
#include "kestrane/kestrane.h"
#include "value_record.h"

namespace {

using kestrane::detail::valueRecord;

constexpr std::uint64_t kPatterns = std::uint64_t{1} << 32U;
constexpr int kReportedFailures = 10;

int failures = 0;

void Expect(bool holds, std::uint32_t pattern, int value, const char* what) {
  if (!holds && ++failures <= kReportedFailures) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
    std::fprintf(stderr, "text bytes %02x %02x %02x %02x, value %d: %s\n", pattern & 0xFFU,
                 (pattern >> 8U) & 0xFFU, (pattern >> 16U) & 0xFFU, pattern >> 24U, value, what);
  }
}

// The check of the record as it stands, with `value`, against the C library's
// flags for `text`; and that the check left the record alone.
void Check(std::uint32_t pattern, const std::string& text, std::int8_t value) {
  valueRecord.value = value;
  Expect(ValidateDataIntegrity() == FlagsByTheCLibrary(text, 3, value), pattern, value,
         "the flags differ from the C library's");
  Expect(valueRecord.value == value && valueRecord.limit == 3, pattern, value,
         "the check changed the record");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: kestrane_all_texts SHARD SHARDS\n", stderr);
    return 2;
  }
  const std::uint64_t shard = std::strtoull(argv[1], nullptr, 10);
  const std::uint64_t shards = std::strtoull(argv[2], nullptr, 10);
  if (shards == 0 || shard >= shards) {
    std::fputs("kestrane_all_texts: SHARD must be below SHARDS\n", stderr);
    return 2;
  }
  const std::uint64_t first = kPatterns * shard / shards;
  const std::uint64_t last = kPatterns * (shard + 1) / shards;

  valueRecord.limit = 3;
  for (std::uint64_t number = first; number < last; ++number) {
    const auto pattern = static_cast<std::uint32_t>(number);
    // Byte i of the field is byte i of the pattern's value, whatever the
    // machine's byte order.
    for (std::size_t i = 0; i < 4; ++i) {
      valueRecord.text.at(i) = static_cast<char>(pattern >> (8 * i));
    }
    const std::string text = TextOfField(valueRecord.text);
    Expect(GetValue() == text, pattern, 0, "GetValue differs from the terminated field");

    // The value the number read gives when it fits, its low byte when it does
    // not (the likeliest wrong match), and the value after that one.
    const int read = NumberOfText(text);
    const auto near = static_cast<std::int8_t>(static_cast<std::uint8_t>(read & 0xFF));
    Check(pattern, text, near);
    Check(pattern, text, static_cast<std::int8_t>(near == INT8_MAX ? INT8_MIN : near + 1));
  }
  if (failures > 0) {
    std::fprintf(stderr, "%d failures in patterns %llu..%llu\n", failures,  // NOLINT(*-vararg)
                 static_cast<unsigned long long>(first), static_cast<unsigned long long>(last - 1));
    return 1;
  }
  return 0;
}
