# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake/wine-run (WINE_RUN), with stand-ins for Wine (stand-in/): a program
# that reported all its tests passed and was then killed by a signal is run
# once more, and passes only if that run ends by itself with status 0 and a
# passing report; the runner says which. Every other end is the program's
# own result: its status as it stands, or a failure where it ends with 0 but
# its report records a failure (anywhere), is cut short, or was never
# written because the program ended in the middle of its tests, or where
# Wine dispatched an exception other than a C++ one in it. All this holds
# too where the caller asks for the report (GTEST_OUTPUT), which it then
# gets, the last run's, as the program wrote it, in place of any earlier
# one. The runner leaves no file of its own behind, and runs PROGRAM, a
# Windows program of BITS bits, under Wine's loader of the same kind.
# WORK_DIR is this check's.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/wine")
file(MAKE_DIRECTORY "${prefix}/dosdevices" "${WORK_DIR}/tmp")
file(TOUCH "${prefix}/system.reg")  # as a prefix already made, which Wine never updates
file(WRITE "${prefix}/.update-timestamp" "disable\n")
file(CREATE_LINK / "${prefix}/dosdevices/z:" SYMBOLIC)
set(run "${CMAKE_COMMAND}" -E env "PATH=${CMAKE_CURRENT_LIST_DIR}/stand-in:$ENV{PATH}"
  "TMPDIR=${WORK_DIR}/tmp" "${WINE_RUN}" "${prefix}")

# name | report of each run | how each run ends | status | runs | what the runner says
set(cases
  "KilledBySegvOnce|passed|SEGV,0|0|2|rerun, the program passed"
  "KilledBySigkillOnce|passed|KILL,0|0|2|rerun, the program passed"
  "KilledBySegvEachTime|passed|SEGV|139|2|its rerun was killed by SIGSEGV"
  "KilledThenFailing|passed,failed|SEGV,1|1|2|its rerun ended with status 1"
  "KilledThenPassingWithoutReport|passed,none|SEGV,0|1|2|its rerun ended with status 0: it wrote no report"
  "KilledThenFailingWithStatus0|passed,failed|SEGV,0|1|2|its rerun ended with status 0: its report records a failure"
  "KilledThenEndingInATest|passed,unfinished|SEGV,0|1|2|its rerun ended with status 0: it had not finished its tests"
  "KilledThenAnException|passed|SEGV,0xc0000005|1|2|its rerun ended with status 0: Wine dispatched the exception c0000005"
  "FailedThenSegv|failed|SEGV|139|1|was killed by SIGSEGV: its report records a failure"
  "FailedOutsideTestsThenSegv|outside|SEGV|139|1|its report records a failure"
  "SegvBeforeReporting|none|SEGV|139|1|it wrote no report"
  "SegvWhileReporting|partial|SEGV|139|1|its report is cut short"
  "SegvInATest|unfinished|SEGV|139|1|it had not finished its tests"
  "KilledBeforeReporting|none|KILL|137|1|"
  # ExitProcess(139), ExitProcess(137), and the low byte of an exception's
  # code (0xC000008B), which is how Wine ends a program killed by one
  "Status139AfterReporting|passed|139|139|1|"
  "Status137AfterReporting|passed|137|137|1|"
  "Passed|passed|0|0|1|"
  "Failed|failed|1|1|1|"
  "FailedOutsideTests|outside|0|1|1|ended with status 0, but its report records a failure"
  "FailedOutsideTestsWithStatus139|outside|139|139|1|"
  "CutShortWithStatus0|partial|0|1|1|its report is cut short"
  # ExitProcess(0) in a test
  "EndedInATestWithStatus0|unfinished|0|1|1|ended with status 0, but it had not finished its tests"
  # what Wine's loader leaves of an access violation in a DLL's entry point
  "AnExceptionThenStatus0|passed|0xc0000005|1|1|ended with status 0, but Wine dispatched the exception c0000005"
  "AnExceptionWithoutReportThenStatus0|none|0xe0000001|1|1|the exception e0000001"
  # a C++ exception of x64 code, and a status of Wine's RPC, which both have
  # no severity
  "ACppExceptionThenStatus0|passed|0x20474343|0|1|"
  "AnRpcStatusThenStatus0|passed|0x6ba|0|1|"
  "AWarningThenStatus0|passed|0x80000003|1|1|the exception 80000003"
  "NotATestProgram|none|3|3|1|"
  "NotATestProgramPassing|none|0|0|1|")

# Each case as it is, then with the caller asking for its report: in a file,
# where a report of an earlier run is, or in a folder (a relative path, in
# Windows's form), where GoogleTest names it after the program, numbered past
# a report of an earlier run there.
set(file_report "${WORK_DIR}/caller's/report.xml")
set(folder "${WORK_DIR}/caller's reports")
foreach(asks IN ITEMS nothing file folder)
  if(asks STREQUAL "file")
    set(ENV{GTEST_OUTPUT} "xml:Z:${file_report}")
  elseif(asks STREQUAL "folder")
    set(ENV{GTEST_OUTPUT} "xml:caller's reports\\")
  else()
    unset(ENV{GTEST_OUTPUT})
  endif()
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 reports)
    list(GET fields 2 ends)
    list(GET fields 3 status)
    list(GET fields 4 runs)
    list(GET fields 5 says)
    if(NOT asks STREQUAL "nothing")
      string(APPEND name " (the caller asks for a report in a ${asks})")
    endif()
    file(REMOVE_RECURSE "${WORK_DIR}/runs" "${WORK_DIR}/written" "${WORK_DIR}/caller's" "${folder}")
    file(WRITE "${file_report}" "earlier")
    file(WRITE "${folder}/${reports}.xml" "earlier")
    execute_process(COMMAND ${run} ${reports} ${ends} WORKING_DIRECTORY "${WORK_DIR}"
      RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
    set(written "none")
    if(EXISTS "${WORK_DIR}/written")
      file(READ "${WORK_DIR}/written" written)
    endif()
    if(errors MATCHES "wine-run:")
      set(said ":\n${errors}")
    elseif(written STREQUAL "none")
      set(said ", saying nothing; the program wrote no report\n${errors}")
    else()
      set(said ", saying nothing, as it does of a report that passed or is missing; the program wrote:\n${written}\n${errors}")
    endif()
    if(NOT result STREQUAL status)
      message(SEND_ERROR "${name}: the runner ended with ${result}, not ${status}${said}")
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
    if(errors MATCHES "dispatch_exception unknown exception \\(code=(2047|6ba)")
      message(SEND_ERROR "${name}: the runner passed on Wine's line of an exception of no concern:\n${errors}")
    endif()

    if(asks STREQUAL "file")
      set(delivered "${file_report}")
    else()
      set(delivered "${folder}/${reports}_1.xml")
      file(READ "${folder}/${reports}.xml" earlier)
      if(NOT earlier STREQUAL "earlier")
        message(SEND_ERROR "${name}: the runner wrote over the report of an earlier run in the folder")
      endif()
    endif()
    if(asks STREQUAL "nothing")
    elseif(written STREQUAL "none" AND EXISTS "${delivered}")
      file(READ "${delivered}" delivered)
      message(SEND_ERROR "${name}: the program wrote no report, but the caller's holds:\n${delivered}")
    elseif(NOT written STREQUAL "none")
      set(got "none")
      if(EXISTS "${delivered}")
        file(READ "${delivered}" got)
      endif()
      if(NOT got STREQUAL written)
        message(SEND_ERROR "${name}: the caller's report at ${delivered} is not the program's last one: "
          "${got}\n, not\n${written}")
      endif()
    endif()

    file(GLOB left "${WORK_DIR}/tmp/*")
    if(left)
      message(SEND_ERROR "${name}: the runner left ${left}")
      file(REMOVE_RECURSE ${left})
    endif()
  endforeach()
endforeach()

# A report in a form that the runner cannot read is refused, the program not run.
set(ENV{GTEST_OUTPUT} "json:Z:${WORK_DIR}/report.json")
file(REMOVE "${WORK_DIR}/runs")
execute_process(COMMAND ${run} passed 0 WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 2 OR EXISTS "${WORK_DIR}/runs")
  message(SEND_ERROR "AJsonReport: the runner ended with ${result}, not 2, or ran the program:\n${errors}")
endif()
unset(ENV{GTEST_OUTPUT})

execute_process(COMMAND ${run} "${PROGRAM}" RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(NOT result EQUAL BITS)
  message(SEND_ERROR "the runner ran a ${BITS}-bit program under the loader that ends with ${result}")
endif()
