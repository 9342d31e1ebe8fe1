# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# A Windows program that crashes fails under the runner (WINE_RUN, in the Wine
# prefix PREFIX), every time of RUNS, whether it crashes in main or after main
# has returned: PROGRAM is tests/wine/crash.cpp.
foreach(where IN ITEMS main exit)
  set(statuses "")
  foreach(run RANGE 1 ${RUNS})
    execute_process(COMMAND "${WINE_RUN}" "${PREFIX}" "${PROGRAM}" ${where}
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    list(APPEND statuses "${status}")
  endforeach()
  if("0" IN_LIST statuses)
    list(JOIN statuses " " statuses)
    message(SEND_ERROR "a program that crashed in ${where} was reported as a success: "
      "its statuses in ${RUNS} runs were ${statuses}")
  endif()
endforeach()
