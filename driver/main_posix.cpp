// SPDX-License-Identifier: MIT
#include <csignal>
#include <ios>

#include "run_sequence.h"

int main() {
  // Output that cannot be written is lost, not fatal: a closed pipe or a file
  // over its size limit must fail the write, not end the process by a signal.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
  // std::cout on the C++ runtime's own buffer of the descriptor, not on C's
  // stdout: C's stdio drops a line whose write a handled signal cuts short
  // (one that a preloaded library installs, say) and fails the stream for the
  // rest, where the C++ runtime writes again what is left, so each line
  // reaches standard output whenever it can.
  std::ios::sync_with_stdio(false);
  RunSequence();
  return 0;
}
