# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the shared library LIBRARY has the ABI recorded in BASELINE (by
# abidw), as ABIDIFF compares them: its SONAME, its exported functions, their
# signatures and every type that they use.
execute_process(COMMAND "${ABIDIFF}" --no-show-locs "${BASELINE}" "${LIBRARY}"
  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} differs from the ABI in ${BASELINE} (abidiff: ${result}):\n${report}\n"
    "If the change is intended: an incompatible one bumps SOVERSION; then refresh the baseline with\n"
    "  cmake --build --preset package --target kestrane_abi_baseline")
endif()
