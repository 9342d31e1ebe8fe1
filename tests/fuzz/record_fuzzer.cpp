// SPDX-License-Identifier: MIT
// Arbitrary bytes as the whole record, then the operations that read it or
// rewrite its text, each checked against what must always hold and against
// the C library's own strlen, atoi and "%d".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "c_library_oracle.h"
#include "kestrane/kestrane.h"
#include "value_record.h"

namespace {

using kestrane::detail::ValueRecord;
using kestrane::detail::valueRecord;

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "violated: %s\n", what);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    std::abort();
  }
}

bool Unchanged(const ValueRecord& before) {
  return std::memcmp(&valueRecord, &before, sizeof(ValueRecord)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ValueRecord before{};
  std::memcpy(&before, data, std::min(size, sizeof(ValueRecord)));
  valueRecord = before;

  const std::string text = TextOfField(before.text);
  const kestrane::IntegrityFlags flags = ValidateDataIntegrity();
  Check(flags <= 7, "the flags are within 0..7");
  Check(flags == FlagsByTheCLibrary(text, before.limit, before.value),
        "the flags are those strlen and atoi give");
  Check(Unchanged(before), "ValidateDataIntegrity leaves the record alone");

  Check(GetValue() == text, "GetValue copies the field up to its terminator");
  Check(Unchanged(before), "GetValue leaves the record alone");

  Convert();
  Check(valueRecord.limit == before.limit, "Convert leaves the limit alone");
  Check(valueRecord.value == before.value, "Convert leaves the value alone");
  Check(std::memchr(valueRecord.text.data(), '\0', valueRecord.text.size()) != nullptr,
        "Convert leaves a terminated text");
  Check(valueRecord.text.data() == PrintIntoField(before.value), "Convert writes \"%d\"");
  return 0;
}
