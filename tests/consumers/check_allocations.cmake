# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds count_allocations.cpp in WORK_DIR with the command COMPILE (one
# string, words separated by spaces), the headers of INCLUDE_DIRS and the
# library in LIBRARY_DIR, runs it against that library, and fails unless it
# finds GetValue's allocations as they must be.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
separate_arguments(command UNIX_COMMAND "${COMPILE}")
list(TRANSFORM INCLUDE_DIRS PREPEND "-I" OUTPUT_VARIABLE include_flags)
run_tool(${command} ${include_flags} "${CMAKE_CURRENT_LIST_DIR}/count_allocations.cpp"
  "-L${LIBRARY_DIR}" -lKestrane -o "${WORK_DIR}/count_allocations")
set(ENV{LD_LIBRARY_PATH} "${LIBRARY_DIR}")
execute_process(COMMAND "${WORK_DIR}/count_allocations"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${output}(${result}; it must allocate nothing for an empty text, "
    "and nothing at all where std::string has a small-string buffer)")
endif()
message(STATUS "${output}")
