// SPDX-License-Identifier: MIT
#ifndef NURVASK_RUN_SEQUENCE_H
#define NURVASK_RUN_SEQUENCE_H

// Runs the program's one fixed sequence against the value library and writes
// its report lines to standard output.
void RunSequence();

#endif  // NURVASK_RUN_SEQUENCE_H
