// SPDX-License-Identifier: MIT
#include "run_sequence.h"

// The command line and the environment arrive as Windows keeps them, in wide
// characters: with wmain, the C runtime hands them over as they are, instead
// of converting them to the ANSI code page, which loses every character
// outside it. The program reads neither.
int wmain(int /*argc*/, wchar_t** /*argv*/, wchar_t** /*envp*/) {
  RunSequence();
  return 0;
}
