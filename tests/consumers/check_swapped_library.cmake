# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Runs PROGRAM with the libraries of LIBRARY_DIR first on the loader's search
# path, where a Kestrane built for another C++ runtime than PROGRAM's stands in
# place of its own. Fails unless the loader refuses to start it with its own
# message that PROGRAM's symbol version is not found: a non-zero exit, and
# nothing on standard output.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

set(ENV{LD_LIBRARY_PATH} "${LIBRARY_DIR}")
execute_process(COMMAND "${PROGRAM}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(run "${PROGRAM} with LD_LIBRARY_PATH=${LIBRARY_DIR}")
if(result EQUAL 0)
  message(FATAL_ERROR "${run} started and exited with 0, printing:\n${output}${errors}")
endif()
if(NOT output STREQUAL "")
  message(SEND_ERROR "${run} printed on standard output:\n${output}")
endif()
if(NOT errors MATCHES "libKestrane\\.so\\.[0-9]+: version .KESTRANE_[A-Z0-9_]+. not found \\(required by ")
  message(SEND_ERROR "${run} ended with ${result}, not with the loader's refusal of the library's version:\n${errors}")
endif()
