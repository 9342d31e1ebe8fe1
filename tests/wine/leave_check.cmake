# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Wine's server of the Wine prefix PREFIX, which the runner (WINE_RUN) starts
# if need be for PROGRAM, leaves by itself soon after that program has ended,
# with everything of Wine's there (WINE_STOP --check). Run alone: no other
# program may keep the server up. Waits a minute at most, then stops it.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

run_tool("${WINE_RUN}" "${PREFIX}" "${PROGRAM}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${PREFIX}" wineserver -w
  TIMEOUT 60 RESULT_VARIABLE waited OUTPUT_QUIET ERROR_QUIET)
if(NOT waited EQUAL 0)
  execute_process(COMMAND "${WINE_STOP}" "${PREFIX}" OUTPUT_QUIET ERROR_QUIET)
  message(FATAL_ERROR "Wine's server of ${PREFIX} was still there a minute after its last program (${waited})")
endif()
run_tool("${WINE_STOP}" --check "${PREFIX}")
