// SPDX-License-Identifier: MIT
#include <csignal>

#include "run_sequence.h"

int main() {
  // Output that cannot be written is lost, not fatal: a closed pipe or a file
  // over its size limit must fail the write, not end the process by a signal.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
  RunSequence();
  return 0;
}
