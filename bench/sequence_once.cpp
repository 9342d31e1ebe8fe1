// SPDX-License-Identifier: MIT
// Runs the program's library sequence once for an instruction count, after a
// first run that takes the one-time costs (page faults, first calls):
//   valgrind --tool=callgrind --toggle-collect=MeasuredSequence <this program>
#include "library_sequence.h"

extern "C" {

// Kept out of line, and with C linkage so that its symbol is its plain name,
// which --toggle-collect matches.
[[gnu::noinline]] std::size_t MeasuredSequence() { return LibrarySequence(); }

}  // extern "C"

int main() {
  const std::size_t warmUp = LibrarySequence();
  return MeasuredSequence() == warmUp ? 0 : 1;
}
