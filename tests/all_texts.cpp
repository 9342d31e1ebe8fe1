// SPDX-License-Identifier: MIT
// Every one of the 2^32 possible text fields, against the C library:
//   kestrane_all_texts SHARD SHARDS
// checks part SHARD (from 0) of SHARDS equal parts of them, so that the parts
// can run side by side, each in a process of its own with a record of its own.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "kestrane/kestrane.h"
#include "value_record.h"

namespace {

using kestrane::IntegrityFlags;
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

// The check's flags for `pattern` with `value`, and that it left the record alone.
IntegrityFlags Check(std::uint32_t pattern, std::int8_t value) {
  valueRecord.value = value;
  const IntegrityFlags flags = ValidateDataIntegrity();
  Expect(valueRecord.value == value && valueRecord.limit == 3, pattern, value,
         "the check changed the record");
  return flags;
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
    std::array<char, 5> terminated{};
    for (std::size_t i = 0; i < 4; ++i) {
      terminated.at(i) = static_cast<char>(pattern >> (8 * i));
      valueRecord.text.at(i) = terminated.at(i);
    }
    const std::string_view text{terminated.data()};
    const int read = std::atoi(terminated.data());  // NOLINT(cert-err34-c): atoi is the oracle
    const IntegrityFlags tooLong = text.size() > 3 ? kestrane::TextTooLong : 0;
    const IntegrityFlags mismatch = text.empty() ? 0 : kestrane::ValueMismatch;

    Expect(GetValue() == text, pattern, 0, "GetValue differs from the terminated field");
    if (read >= INT8_MIN && read <= INT8_MAX) {
      const auto same = static_cast<std::int8_t>(read);
      Expect(Check(pattern, same) == tooLong, pattern, same, "flags differ with the value read");
      const auto other = static_cast<std::int8_t>(read == INT8_MAX ? INT8_MIN : read + 1);
      Expect(Check(pattern, other) == (tooLong | mismatch), pattern, other,
             "flags differ with another value");
    } else {
      // The number does not fit the value; its low byte is the likeliest wrong match.
      const auto lowByte = static_cast<std::int8_t>(static_cast<std::uint8_t>(read & 0xFF));
      Expect(Check(pattern, lowByte) == (tooLong | mismatch), pattern, lowByte,
             "flags differ with a value the number does not fit");
    }
  }
  if (failures > 0) {
    std::fprintf(stderr, "%d failures in patterns %llu..%llu\n", failures,  // NOLINT(*-vararg)
                 static_cast<unsigned long long>(first), static_cast<unsigned long long>(last - 1));
    return 1;
  }
  return 0;
}
