# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake/wine-run (WINE_RUN), with stand-ins for Wine (stand-in/): a program's
# GoogleTest report is its result only when the program died of SIGSEGV or
# SIGKILL after writing the whole of it, and the runner then says so. Every
# other end (a crash before or while reporting, a Windows exception after it,
# a program that writes no report) is the program's own status, as it stands.
# The runner leaves no file of its own behind, and runs PROGRAM, a Windows
# program of BITS bits, under Wine's loader of the same kind. WORK_DIR is this
# check's.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

unset(ENV{GTEST_OUTPUT})
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/wine")
file(MAKE_DIRECTORY "${prefix}" "${WORK_DIR}/tmp")
file(TOUCH "${prefix}/system.reg")  # as a prefix already made
set(run "${CMAKE_COMMAND}" -E env "PATH=${CMAKE_CURRENT_LIST_DIR}/stand-in:$ENV{PATH}"
  "TMPDIR=${WORK_DIR}/tmp" "${WINE_RUN}" "${prefix}")
set(note "Wine ended")

# name | report written | how the program ends | status | whether Wine is named
set(cases
  "PassedThenSegv|passed|SEGV|0|yes"
  "PassedThenKilled|passed|KILL|0|yes"
  "FailedThenSegv|failed|SEGV|1|yes"
  "SegvBeforeReporting|none|SEGV|139|no"
  "SegvWhileReporting|partial|SEGV|139|no"
  "KilledBeforeReporting|none|KILL|137|no"
  # Wine's status for a program ended by an unhandled access violation
  "ExceptionAfterReporting|passed|5|5|no"
  "Passed|passed|0|0|no"
  "Failed|failed|1|1|no"
  "NotATestProgram|none|3|3|no")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 report)
  list(GET fields 2 end)
  list(GET fields 3 status)
  list(GET fields 4 named)
  execute_process(COMMAND ${run} ${report} ${end} WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result STREQUAL status)
    message(SEND_ERROR "${name}: the runner ended with ${result}, not ${status}:\n${errors}")
  endif()
  string(FIND "${errors}" "${note}" at)
  if(named AND at EQUAL -1)
    message(SEND_ERROR "${name}: the runner did not say that Wine ended the program:\n${errors}")
  elseif(NOT named AND NOT at EQUAL -1)
    message(SEND_ERROR "${name}: the runner blamed Wine:\n${errors}")
  endif()
  file(GLOB left "${WORK_DIR}/tmp/*")
  if(left)
    message(SEND_ERROR "${name}: the runner left ${left}")
    file(REMOVE ${left})
  endif()
endforeach()

execute_process(COMMAND ${run} "${PROGRAM}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL BITS)
  message(SEND_ERROR "the runner ran a ${BITS}-bit program under the loader that ends with ${result}")
endif()

# A report that the caller asked for is not the runner's to read: a crash
# after it stands.
set(ENV{GTEST_OUTPUT} "xml:Z:${WORK_DIR}/caller's report.xml")
execute_process(COMMAND ${run} passed SEGV WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/caller's report.xml")
  message(SEND_ERROR "CallersOwnReport: the runner ended with ${result}:\n${errors}")
endif()
