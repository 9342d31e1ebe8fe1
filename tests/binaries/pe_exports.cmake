# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the DLL LIBRARY exports, by name and undecorated, exactly the
# functions EXPORTS and nothing else (no other name, no ordinal-only entry).
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

tool_output(headers "${OBJDUMP}" -p "${LIBRARY}")
string(REGEX MATCH "\n\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" names_table "${headers}")
string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [^\n]+" names "${names_table}")
list(TRANSFORM names REPLACE "^\t\\[ *[0-9]+\\] " "")
string(REGEX MATCHALL "\\+base" entries "${headers}")  # brackets would merge list items
list(LENGTH entries entry_count)
list(LENGTH names name_count)

list(SORT names)
list(SORT EXPORTS)
if(NOT names STREQUAL EXPORTS)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${names}\nbut must export exactly\n  ${EXPORTS}")
endif()
if(NOT entry_count EQUAL name_count)
  message(FATAL_ERROR "${LIBRARY} has ${entry_count} exported entries but ${name_count} names")
endif()
