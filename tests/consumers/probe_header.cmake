# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Compiles, in WORK_DIR, a source that only includes kestrane.h, with the
# command COMPILE (one string, words separated by spaces) and the headers of
# INCLUDE_DIRS. With REFUSAL empty, fails unless it compiles. Otherwise fails
# unless the compiler stops with exactly one error, the header's own #error,
# whose message starts with REFUSAL.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/probe.cpp" "#include <kestrane/kestrane.h>\n")
separate_arguments(command UNIX_COMMAND "${COMPILE}")
list(TRANSFORM INCLUDE_DIRS PREPEND "-I" OUTPUT_VARIABLE include_flags)
execute_process(COMMAND ${command} ${include_flags} -fsyntax-only probe.cpp
  WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

if(REFUSAL STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "a matched consumer does not compile (${COMPILE}):\n${output}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "the header let this consumer through (${COMPILE})")
endif()
string(REGEX MATCHALL "(^|\n)[^\n]*: (fatal )?error: " errors "${output}")
list(LENGTH errors error_count)
string(REGEX REPLACE "([].[+*?^$()|\\\\])" "\\\\\\1" refusal "${REFUSAL}")
if(NOT error_count EQUAL 1
   OR NOT output MATCHES "kestrane/kestrane\\.h:[0-9]+:[0-9]+: error: (#error )?\"${refusal}")
  message(FATAL_ERROR
    "expected only the header's own refusal \"${REFUSAL}...\" (${COMPILE}), got:\n${output}")
endif()
