# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the shared library LIBRARY defines, in its dynamic symbol table,
# exactly the functions EXPORTS and nothing else.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

tool_output(table "${NM}" -D --defined-only "${LIBRARY}")
string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(defined "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.+)$")
    message(FATAL_ERROR "unexpected line from nm: ${line}")
  endif()
  expect("${CMAKE_MATCH_1}" "^T$" "not a function in the text section: ${line}")
  list(APPEND defined "${CMAKE_MATCH_2}")
endforeach()

list(SORT defined)
list(SORT EXPORTS)
if(NOT defined STREQUAL EXPORTS)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${defined}\nbut must export exactly\n  ${EXPORTS}")
endif()
