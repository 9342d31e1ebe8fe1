# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# A Windows program that crashes fails under the runner (WINE_RUN, in the Wine
# prefix PREFIX), every time of RUNS, whether it crashes in main or after main
# has returned: PROGRAM is tests/wine/crash.cpp. Wine's crash debugger never
# runs for it: under the debugger a 64-bit program that crashed now and then
# ends with 0, while a 32-bit one does not, so only the debugger's own report
# shows it in a 32-bit build.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")
foreach(where IN ITEMS main exit)
  set(statuses "")
  set(debugger "")
  foreach(run RANGE 1 ${RUNS})
    execute_process(COMMAND "${WINE_RUN}" "${PREFIX}" "${PROGRAM}" ${where}
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    list(APPEND statuses "${status}")
    if("\n${output}${errors}" MATCHES "\n(Unhandled exception: [^\n]*)")
      set(debugger "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(debugger)
    message(SEND_ERROR "Wine's crash debugger ran for a program that crashed in ${where}: \"${debugger}\"")
  endif()
  if("0" IN_LIST statuses)
    list(JOIN statuses " " statuses)
    message(SEND_ERROR "a program that crashed in ${where} was reported as a success: "
      "its statuses in ${RUNS} runs were ${statuses}")
  endif()
endforeach()
