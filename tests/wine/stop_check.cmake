# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake/wine-stop (WINE_STOP) against a Wine server of this check's own, for
# the empty prefix PREFIX: while the server runs, the check alone fails and
# names it; wine-stop then stops it and passes, and the check finds nothing.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${PREFIX}")
file(MAKE_DIRECTORY "${PREFIX}")
set(ENV{WINEPREFIX} "${PREFIX}")
# Its streams detached: a server left holding this script's would keep it waiting.
run_tool(sh -c "wineserver -p </dev/null >/dev/null 2>&1")

execute_process(COMMAND "${WINE_STOP}" --check "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
# Stopped by the path that a person types: one relative to where they are.
get_filename_component(parent "${PREFIX}" DIRECTORY)
get_filename_component(name "${PREFIX}" NAME)
execute_process(COMMAND "${WINE_STOP}" "${name}" WORKING_DIRECTORY "${parent}"
  RESULT_VARIABLE stopped ERROR_VARIABLE stop_errors)
if(NOT stopped EQUAL 0)
  message(SEND_ERROR "wine-stop did not stop the server of the prefix given as ${name} in ${parent}:\n${stop_errors}")
endif()
if(result EQUAL 0)
  message(SEND_ERROR "wine-stop --check passed while the prefix's server was running")
endif()
expect("${errors}" "wineserver" "wine-stop --check did not name the server:\n${errors}")
run_tool("${WINE_STOP}" --check "${PREFIX}")
