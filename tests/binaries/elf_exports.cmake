# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the shared library LIBRARY defines, in its dynamic symbol table,
# exactly the functions EXPORTS and nothing else, each as the default version
# of the node SYMBOL_VERSION, which is the only node it defines.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# nm prints a function as "T Name@@NODE" and the node itself as "A NODE"
# (binutils) or "A NODE@@NODE" (LLVM).
tool_output(table "${NM}" -D --defined-only "${LIBRARY}")
string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(defined "")
set(nodes "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) ([^@]+)(@@?(.+))?$")
    message(FATAL_ERROR "unexpected line from nm: ${line}")
  endif()
  if(CMAKE_MATCH_1 STREQUAL "A" AND (NOT CMAKE_MATCH_3 OR CMAKE_MATCH_4 STREQUAL CMAKE_MATCH_2))
    list(APPEND nodes "${CMAKE_MATCH_2}")
    continue()
  endif()
  expect("${CMAKE_MATCH_1}" "^T$" "not a function in the text section: ${line}")
  if(NOT CMAKE_MATCH_3 STREQUAL "@@${SYMBOL_VERSION}")
    message(SEND_ERROR "${CMAKE_MATCH_2} is not exported as the default version of ${SYMBOL_VERSION}: ${line}")
  endif()
  list(APPEND defined "${CMAKE_MATCH_2}")
endforeach()
if(NOT nodes STREQUAL SYMBOL_VERSION)
  message(SEND_ERROR "${LIBRARY} defines the version nodes \"${nodes}\" but must define exactly ${SYMBOL_VERSION}")
endif()

list(SORT defined)
list(SORT EXPORTS)
if(NOT defined STREQUAL EXPORTS)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${defined}\nbut must export exactly\n  ${EXPORTS}")
endif()
