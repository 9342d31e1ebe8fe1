// SPDX-License-Identifier: MIT
#ifndef NURVASK_PAUSE_H
#define NURVASK_PAUSE_H

#include <chrono>

// Blocks the calling thread for at least `duration`.
void Pause(std::chrono::milliseconds duration);

#endif  // NURVASK_PAUSE_H
