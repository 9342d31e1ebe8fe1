# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless README gives the program's pause, and gives it, wherever it
# names its length, as PAUSE_MILLISECONDS.
include("${CMAKE_CURRENT_LIST_DIR}/support/checks.cmake")
file(READ "${README}" readme)
expect_pause_given("${readme}" "${README}" "${PAUSE_MILLISECONDS}")
