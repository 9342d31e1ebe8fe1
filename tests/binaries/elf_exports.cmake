cmake_minimum_required(VERSION 3.25)
# Fails unless the shared library LIBRARY defines, in its dynamic symbol table,
# exactly the functions EXPORTS and nothing else.
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE table RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(defined "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-fA-F]* *([A-Za-z]) (.+)$")
    message(FATAL_ERROR "unexpected line from nm: ${line}")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL "T")
    message(SEND_ERROR "not a function in the text section: ${line}")
  endif()
  list(APPEND defined "${CMAKE_MATCH_2}")
endforeach()

list(SORT defined)
list(SORT EXPORTS)
if(NOT defined STREQUAL EXPORTS)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${defined}\nbut must export exactly\n  ${EXPORTS}")
endif()
