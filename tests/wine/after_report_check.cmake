# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Under real Wine, the runner (WINE_RUN, in the Wine prefix PREFIX) on
# PROGRAM, tests/wine/after_report.cpp, ending the way WAY, REPEAT times:
# each time the runner must pass (PASSES) or fail, and say SAYS (if given).
# WORK_DIR is this check's.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(runs_file "${WORK_DIR}/runs")
foreach(time RANGE 1 ${REPEAT})
  file(REMOVE "${runs_file}")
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
endforeach()
