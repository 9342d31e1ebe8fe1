// SPDX-License-Identifier: MIT
// An outside program: all five operations, through the installed header and library.
#include <kestrane/kestrane.h>

#include <iostream>
#include <string>

int main() {
  SetLimits();
  SetValue(42);
  Convert();
  const std::string text = GetValue();
  const kestrane::IntegrityFlags flags = ValidateDataIntegrity();
  std::cout << text << ' ' << flags << '\n';
  return text == "42" && flags == 0 ? 0 : 1;
}
