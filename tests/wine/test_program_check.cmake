# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Under real Wine, the runner (WINE_RUN, in the Wine prefix PREFIX) on
# PROGRAM, tests/wine/test_program.cpp, ending the way WAY, REPEAT times:
# each time the runner must pass (PASSES) or fail, and say SAYS (if given).
# With CALLERS_REPORT the caller asks for the report in a file, where an
# earlier run's passing report is: it must hold this run's report, or none
# if the program wrote none. WORK_DIR is this check's.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(runs_file "${WORK_DIR}/runs")
set(report "${WORK_DIR}/report.xml")
set(earlier [[<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="1" failures="0" disabled="0" errors="0" name="AllTests" earlier="yes">
</testsuites>
]])
if(CALLERS_REPORT)
  set(ENV{GTEST_OUTPUT} "xml:Z:${report}")
else()
  unset(ENV{GTEST_OUTPUT})
endif()
foreach(time RANGE 1 ${REPEAT})
  file(REMOVE "${runs_file}")
  file(WRITE "${report}" "${earlier}")
  execute_process(COMMAND "${WINE_RUN}" "${PREFIX}" "${PROGRAM}" ${WAY} "Z:${runs_file}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(seen "run ${time} of ${REPEAT}, status ${result}:\n${output}${errors}")
  if(PASSES AND NOT result STREQUAL "0")
    message(SEND_ERROR "${WAY}: the runner failed the program, ${seen}")
  elseif(NOT PASSES AND result STREQUAL "0")
    message(SEND_ERROR "${WAY}: the runner passed the program, ${seen}")
  endif()
  string(FIND "${errors}" "${SAYS}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${WAY}: the runner did not say \"${SAYS}\", ${seen}")
  endif()
  if(CALLERS_REPORT)
    set(delivered "none")
    if(EXISTS "${report}")
      file(READ "${report}" delivered)
    endif()
    if(delivered STREQUAL earlier)
      message(SEND_ERROR "${WAY}: the caller's report is still the earlier run's, ${seen}")
    elseif(PASSES AND NOT delivered MATCHES "<testcase name=\"PassesWhereTheProgramGoesOn\"")
      message(SEND_ERROR "${WAY}: the caller's report is not the program's:\n${delivered}\n${seen}")
    endif()
  endif()
endforeach()
