// SPDX-License-Identifier: MIT
// Kestrane: one process-wide value record and the five operations on it.
//
// The record holds a signed 8-bit value, a text field for that value's decimal
// form (at most 3 characters) and a limit byte. It lives in the library's static
// storage, zero-filled when the library is loaded, and every operation below
// acts on it; there is no handle. Nothing is locked: use the library from one
// thread at a time. No operation throws or reports an error; the only report of
// trouble is the flag set of ValidateDataIntegrity.
//
// What a consumer must share with the library: GetValue hands a std::string
// across the boundary, and the C-linkage names carry nothing of its layout, so
// a consumer must compile against the same C++ standard library with the same
// std::string layout as the library did (kestrane_runtime.h records which). This
// header refuses any other consumer at compile time: C, C++ before C++17, MSVC,
// another standard library, libstdc++'s other string ABI, libc++'s other
// ABI version or string layout, or, built for Windows, a consumer for another
// system, the other architecture (x86 or x64) or the other C runtime
// (msvcrt.dll or the UCRT). On Linux the loader refuses it too: the
// exports' symbol version names the library's runtime. A consumer need
// not share the compiler version, optimisation or other flags, nor the way it
// links the runtime: one linked with -static-libstdc++ works, because its copy
// of the runtime lays the string out the same way and takes the string's memory
// from the same C library's malloc.
//
// The five names are plain and fixed, so a program or a preloaded library that
// defines one of them takes over its consumer's calls to it. The library's own
// code never calls its exports, so the library itself is not affected.
#ifndef KESTRANE_KESTRANE_H
#define KESTRANE_KESTRANE_H

// (Each refusal's message on one line, as the compiler prints it.)
// clang-format off
#if !defined(__cplusplus)
#error "kestrane.h is C++17: GetValue returns a std::string. Include it from C++, not from C."
#elif defined(_MSC_VER)
#error "Kestrane does not support MSVC: its operations have C linkage, and MSVC rejects a C-linkage function that returns a C++ class, as GetValue returns std::string. Use MinGW-w64's g++."
#elif __cplusplus < 201703L
#error "kestrane.h needs C++17 or later: compile with -std=c++17."
#else

#include <cstdint>
#include <string>

#include "kestrane/kestrane_export.h"
#include "kestrane/kestrane_runtime.h"
#include "kestrane/kestrane_version.h"  // KESTRANE_VERSION and its parts

#if (KESTRANE_RUNTIME_WINDOWS_X86 || KESTRANE_RUNTIME_WINDOWS_X64) && !defined(_WIN32)
#error "This Kestrane is a Windows release, and this consumer does not target Windows: it cannot load Kestrane.dll. Build it with a MinGW-w64 compiler for Windows, or use Kestrane built for its own platform."
#elif KESTRANE_RUNTIME_WINDOWS_X86 && defined(__x86_64__)
#error "Kestrane was built for 32-bit Windows on x86, and this consumer for 64-bit Windows on x64: it cannot load the library. Use Kestrane's x64 release."
#elif KESTRANE_RUNTIME_WINDOWS_X64 && defined(__i386__)
#error "Kestrane was built for 64-bit Windows on x64, and this consumer for 32-bit Windows on x86: it cannot load the library. Use Kestrane's x86 release."
#elif defined(_WIN32) && KESTRANE_RUNTIME_UCRT && !defined(_UCRT)
#error "Kestrane was built for the Universal C Runtime (UCRT), and this consumer for msvcrt.dll: the std::string that GetValue returns would come from another C runtime's heap. Build with a UCRT toolchain."
#elif defined(_WIN32) && !KESTRANE_RUNTIME_UCRT && defined(_UCRT)
#error "Kestrane was built for msvcrt.dll, and this consumer for the Universal C Runtime (UCRT): the std::string that GetValue returns would come from another C runtime's heap. Build with a MinGW-w64 toolchain for msvcrt.dll, not a UCRT one."
#elif KESTRANE_RUNTIME_LIBSTDCXX && !defined(__GLIBCXX__)
#error "Kestrane was built with GNU libstdc++, and this consumer uses another C++ standard library: the std::string that GetValue returns would not match. Build against libstdc++."
#elif KESTRANE_RUNTIME_LIBSTDCXX && KESTRANE_RUNTIME_CXX11_ABI && !_GLIBCXX_USE_CXX11_ABI
#error "Kestrane was built with libstdc++'s C++11 string ABI, and this consumer with the old one (_GLIBCXX_USE_CXX11_ABI=0): the std::string that GetValue returns would not match. Build without _GLIBCXX_USE_CXX11_ABI=0."
#elif KESTRANE_RUNTIME_LIBSTDCXX && !KESTRANE_RUNTIME_CXX11_ABI && _GLIBCXX_USE_CXX11_ABI
#error "Kestrane was built with libstdc++'s old string ABI (_GLIBCXX_USE_CXX11_ABI=0), and this consumer with the C++11 one: the std::string that GetValue returns would not match. Build with -D_GLIBCXX_USE_CXX11_ABI=0."
#elif KESTRANE_RUNTIME_LIBCXX && !defined(_LIBCPP_VERSION)
#error "Kestrane was built with LLVM libc++, and this consumer uses another C++ standard library: the std::string that GetValue returns would not match. Build with -stdlib=libc++."
#elif KESTRANE_RUNTIME_LIBCXX && _LIBCPP_ABI_VERSION != KESTRANE_RUNTIME_LIBCXX_ABI
#error "Kestrane was built with another libc++ ABI version: the std::string that GetValue returns would not match. Build with the library's _LIBCPP_ABI_VERSION (see kestrane_runtime.h)."
#elif KESTRANE_RUNTIME_LIBCXX && defined(_LIBCPP_ABI_ALTERNATE_STRING_LAYOUT) != KESTRANE_RUNTIME_LIBCXX_ALTERNATE_STRING_LAYOUT
#error "Kestrane and this consumer differ in libc++'s _LIBCPP_ABI_ALTERNATE_STRING_LAYOUT: the std::string that GetValue returns would not match. Build with the library's string layout (see kestrane_runtime.h)."
#else
// clang-format on

namespace kestrane {

// What ValidateDataIntegrity found: 0 for a consistent record, otherwise the
// union of the flags below. Their values are fixed.
using IntegrityFlags = std::uint32_t;

// The text holds more than 3 characters (or has no terminator in its field).
inline constexpr IntegrityFlags TextTooLong = 1;
// The limit byte does not hold 3.
inline constexpr IntegrityFlags LimitChanged = 2;
// The text is not empty and the number it spells differs from the value.
inline constexpr IntegrityFlags ValueMismatch = 4;

}  // namespace kestrane

// The operations are exported under these plain names, so they have C linkage.
// GetValue still returns a C++ string (see above), so clang's warning about
// that is expected.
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
// Its cost: with libstdc++'s C++11 std::string and with libc++, the text fits
// the string's own small buffer, so GetValue allocates nothing and cannot
// fail. With libstdc++'s old std::string (_GLIBCXX_USE_CXX11_ABI=0), an empty
// text allocates nothing, but any other is put on the heap; if that
// allocation fails, the program ends (std::terminate), since GetValue is
// noexcept.
KESTRANE_EXPORT std::string GetValue() noexcept;

// Checks the record without changing it. The text is read as atoi reads it;
// an empty text is never a mismatch.
KESTRANE_EXPORT kestrane::IntegrityFlags ValidateDataIntegrity() noexcept;

}  // extern "C"

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#endif  // the consumer's C++ runtime matches the library's
#endif  // a C++17 compiler other than MSVC
#endif  // KESTRANE_KESTRANE_H
