// SPDX-License-Identifier: MIT
#include <thread>

#include "pause.h"

// sleep_for resumes after signals and never returns early.
void Pause(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }
