// SPDX-License-Identifier: MIT
// An outside program: all five operations, through the installed header and library.
#include <kestrane/kestrane.h>

#include <iostream>
#include <stdexcept>
#include <string>

// The header's version, in its parts and as one number.
static_assert(KESTRANE_VERSION_MAJOR == 1, "the major version that the consumer asks for");
static_assert(KESTRANE_VERSION == KESTRANE_VERSION_MAJOR * 10000 + KESTRANE_VERSION_MINOR * 100 +
                                      KESTRANE_VERSION_PATCH,
              "KESTRANE_VERSION is the parts as one number");

int main() {
  SetLimits();
  SetValue(42);
  Convert();
  const std::string text = GetValue();
  const kestrane::IntegrityFlags flags = ValidateDataIntegrity();
  // An exception, thrown and caught: a toolchain that links the wrong start-up
  // files leaves it uncaught, and the program ends there.
  std::string caught;
  try {
    throw std::runtime_error(GetValue());
  } catch (const std::runtime_error& error) {
    caught = error.what();
  }
  std::cout << caught << ' ' << flags << '\n';
  return text == "42" && caught == text && flags == 0 ? 0 : 1;
}
