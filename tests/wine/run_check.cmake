# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake/wine-run (WINE_RUN), with stand-ins for Wine (stand-in/): a program
# that reported all its tests passed and was then killed by a signal is run
# once more, and passes only if that run ends by itself with status 0 and a
# passing report; the runner says which. Every other end is the program's
# own result: its status as it stands, or a failure where it ends with 0 but
# its report records a failure (anywhere) or is cut short. The runner leaves
# no file of its own behind, and runs PROGRAM, a Windows program of BITS
# bits, under Wine's loader of the same kind. WORK_DIR is this check's.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

unset(ENV{GTEST_OUTPUT})
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/wine")
file(MAKE_DIRECTORY "${prefix}" "${WORK_DIR}/tmp")
file(TOUCH "${prefix}/system.reg")  # as a prefix already made
set(run "${CMAKE_COMMAND}" -E env "PATH=${CMAKE_CURRENT_LIST_DIR}/stand-in:$ENV{PATH}"
  "TMPDIR=${WORK_DIR}/tmp" "${WINE_RUN}" "${prefix}")

# name | report of each run | how each run ends | status | runs | what the runner says of a rerun
set(cases
  "KilledBySegvOnce|passed|SEGV,0|0|2|rerun, the program passed"
  "KilledBySigkillOnce|passed|KILL,0|0|2|rerun, the program passed"
  "KilledBySegvEachTime|passed|SEGV|139|2|its rerun was killed by SIGSEGV"
  "KilledThenFailing|passed,failed|SEGV,1|1|2|its rerun ended with status 1"
  "KilledThenPassingWithoutReport|passed,none|SEGV,0|1|2|its rerun ended with status 0, reporting nothing"
  "KilledThenFailingWithStatus0|passed,failed|SEGV,0|1|2|its rerun ended with status 0 with a report that failed"
  "FailedThenSegv|failed|SEGV|139|1|"
  "FailedOutsideTestsThenSegv|outside|SEGV|139|1|"
  "SegvBeforeReporting|none|SEGV|139|1|"
  "SegvWhileReporting|partial|SEGV|139|1|"
  "KilledBeforeReporting|none|KILL|137|1|"
  # ExitProcess(139), ExitProcess(137), and the low byte of an exception's
  # code (0xC000008B), which is how Wine ends a program killed by one
  "Status139AfterReporting|passed|139|139|1|"
  "Status137AfterReporting|passed|137|137|1|"
  "Passed|passed|0|0|1|"
  "Failed|failed|1|1|1|"
  "FailedOutsideTests|outside|0|1|1|"
  "FailedOutsideTestsWithStatus139|outside|139|139|1|"
  "CutShortWithStatus0|partial|0|1|1|"
  "NotATestProgram|none|3|3|1|"
  "NotATestProgramPassing|none|0|0|1|")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 reports)
  list(GET fields 2 ends)
  list(GET fields 3 status)
  list(GET fields 4 runs)
  list(GET fields 5 says)
  file(REMOVE "${WORK_DIR}/runs")
  execute_process(COMMAND ${run} ${reports} ${ends} WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result STREQUAL status)
    message(SEND_ERROR "${name}: the runner ended with ${result}, not ${status}:\n${errors}")
  endif()
  file(STRINGS "${WORK_DIR}/runs" ran)
  list(LENGTH ran ran)
  if(NOT ran EQUAL runs)
    message(SEND_ERROR "${name}: the runner ran the program ${ran} times, not ${runs}:\n${errors}")
  endif()
  if(says)
    string(FIND "${errors}" "${says}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name}: the runner did not say \"${says}\":\n${errors}")
    endif()
  elseif(errors MATCHES "rerun")
    message(SEND_ERROR "${name}: the runner spoke of a rerun:\n${errors}")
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
file(REMOVE "${WORK_DIR}/runs")
execute_process(COMMAND ${run} passed SEGV WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/caller's report.xml")
  message(SEND_ERROR "CallersOwnReport: the runner ended with ${result}:\n${errors}")
endif()
