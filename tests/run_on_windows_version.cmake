# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Runs the GoogleTest program PROGRAM (its tests of FILTER) with WINE_RUN in
# the Wine prefix PREFIX set to Windows WINDOWS (winecfg's name for it), and
# fails unless Wine then reports VERSION ("MAJOR.MINOR") and the tests pass.
# Stops the prefix's server with WINE_STOP when done, whatever the outcome.
# (Wine does not take away what that Windows lacks: the imports are checked
# against it apart, by Package.ImportsExistOnTheMinimumWindows.)
include("${CMAKE_CURRENT_LIST_DIR}/support/checks.cmake")

execute_process(COMMAND "${WINE_RUN}" "${PREFIX}" winecfg -v "${WINDOWS}"
  RESULT_VARIABLE set_result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(set_result EQUAL 0)
  execute_process(COMMAND "${WINE_RUN}" "${PREFIX}" cmd /c ver
    RESULT_VARIABLE ver_result OUTPUT_VARIABLE version ERROR_VARIABLE output)
  literal_pattern("${VERSION}" version_pattern)
  if(ver_result EQUAL 0 AND version MATCHES "Windows ${version_pattern}\\.[0-9]")
    execute_process(COMMAND "${WINE_RUN}" "${PREFIX}" "${PROGRAM}" "--gtest_filter=${FILTER}"
      RESULT_VARIABLE run_result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
endif()
execute_process(COMMAND "${WINE_STOP}" "${PREFIX}" RESULT_VARIABLE stop_result OUTPUT_VARIABLE stop_output
  ERROR_VARIABLE stop_output)

if(NOT set_result EQUAL 0)
  message(FATAL_ERROR "winecfg -v ${WINDOWS} failed (${set_result}):\n${output}")
elseif(NOT DEFINED run_result)
  string(STRIP "${version}" version)
  message(FATAL_ERROR "Wine set to ${WINDOWS} reports \"${version}\", not Windows ${VERSION}")
elseif(NOT run_result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} fails on Windows ${VERSION} (${run_result}):\n${output}")
elseif(NOT stop_result EQUAL 0)
  message(FATAL_ERROR "${WINE_STOP} ${PREFIX} failed (${stop_result}):\n${stop_output}")
endif()
message(STATUS "${output}")
