// SPDX-License-Identifier: MIT
// Kestrane: one process-wide value record and the five operations on it.
//
// The record holds a signed 8-bit value, a text field for that value's decimal
// form (at most 3 characters) and a limit byte. It lives in the library's static
// storage, zero-filled when the library is loaded, and every operation below
// acts on it; there is no handle. Nothing is locked: use the library from one
// thread at a time. No operation throws or reports an error; the only report of
// trouble is the flag set of ValidateDataIntegrity.
#ifndef KESTRANE_KESTRANE_H
#define KESTRANE_KESTRANE_H

#include <cstdint>
#include <string>

#include "kestrane/kestrane_export.h"

namespace kestrane {

// What ValidateDataIntegrity found: 0 for a consistent record, otherwise the
// union of the flags below.
using IntegrityFlags = std::uint32_t;

// The text holds more than 3 characters (or has no terminator in its field).
inline constexpr IntegrityFlags TextTooLong = 1;
// The limit byte does not hold 3.
inline constexpr IntegrityFlags LimitChanged = 2;
// The text is not empty and the number it spells differs from the value.
inline constexpr IntegrityFlags ValueMismatch = 4;

}  // namespace kestrane

// The operations are exported under these plain names, so they have C linkage.
// GetValue still returns a C++ string: caller and library must share one C++
// runtime (the shared libstdc++), and clang's warning about that is expected.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {

// Resets the record: empty text, value 0, limit 3.
KESTRANE_EXPORT void SetLimits() noexcept;

// Stores `value`. The text is left as it was until the next Convert.
KESTRANE_EXPORT void SetValue(std::int8_t value) noexcept;

// Writes the decimal form of the value ("%d") into the text. The field holds 3
// characters, so for -128..-100 only the first three are kept ("-12" for -120),
// which ValidateDataIntegrity then reports as ValueMismatch. Nothing outside the
// text changes.
KESTRANE_EXPORT void Convert() noexcept;

// Returns a copy of the text (empty before the first Convert and after
// SetLimits). The record is unchanged; the caller owns the string.
KESTRANE_EXPORT std::string GetValue() noexcept;

// Checks the record without changing it. The text is read as atoi reads it;
// an empty text is never a mismatch.
KESTRANE_EXPORT kestrane::IntegrityFlags ValidateDataIntegrity() noexcept;

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#endif  // KESTRANE_KESTRANE_H
