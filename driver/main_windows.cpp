// SPDX-License-Identifier: MIT
#include "run_sequence.h"

// The command line and the environment arrive as wide-character strings; the
// program reads neither.
int wmain(int /*argc*/, wchar_t** /*argv*/, wchar_t** /*envp*/) {
  RunSequence();
  return 0;
}
