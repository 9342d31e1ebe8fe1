# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Every test of the build tree BUILD_DIR but the clean-up test CLEAN_UP needs
# the fixture FIXTURE: CTest runs the clean-up only once those have ended, so
# a test without it may find Wine's server stopped under it.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")
execute_process(COMMAND "${CTEST}" --show-only=json-v1 WORKING_DIRECTORY "${BUILD_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests (${result}): ${errors}")
endif()
string(JSON tests GET "${listing}" tests)
string(JSON count LENGTH "${tests}")
set(without "")
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name GET "${tests}" ${index} name)
  set(fixtures "")
  string(JSON properties ERROR_VARIABLE none GET "${tests}" ${index} properties)
  if(none STREQUAL "NOTFOUND")
    json_find(fixtures "${properties}" name "^FIXTURES_REQUIRED$" value)
  endif()
  if(NOT name STREQUAL CLEAN_UP AND NOT fixtures MATCHES "\"${FIXTURE}\"")
    list(APPEND without "${name}")
  endif()
endforeach()
if(without)
  list(JOIN without "\n  " without)
  message(FATAL_ERROR "these tests do not need the fixture ${FIXTURE}, so ${CLEAN_UP} may run "
    "while they do:\n  ${without}")
endif()
