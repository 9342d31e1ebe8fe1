# Builds and runs every test: the native suite, then the 32-bit Windows suite
# under Wine when the cross compiler and Wine are on the machine.
#   cmake -P cmake/run-tests.cmake               development presets
#   cmake -D PRESET=ci -P cmake/run-tests.cmake  CI presets (warnings as errors)
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED PRESET)
  set(PRESET dev)
endif()
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source_dir)

function(run_workflow preset)
  message(STATUS "Workflow ${preset}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --workflow --preset "${preset}"
    WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE result)
  set(workflow_result "${result}" PARENT_SCOPE)
endfunction()

run_workflow(${PRESET})
if(NOT workflow_result EQUAL 0)
  message(FATAL_ERROR "The ${PRESET} workflow failed.")
endif()

find_program(mingw_cxx i686-w64-mingw32-g++-posix)
find_program(wine wine)
find_program(wineserver wineserver)
if(NOT mingw_cxx OR NOT wine OR NOT wineserver)
  message(NOTICE "Skipped the 32-bit Windows suite: it needs i686-w64-mingw32-g++-posix and wine.\n"
    "On Debian 12: dpkg --add-architecture i386 && apt-get update && "
    "apt-get install g++-mingw-w64-i686 wine wine32:i386")
  return()
endif()

run_workflow(windows-${PRESET})
# The suite leaves Wine's server running for quick runs; it is done now.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${source_dir}/build/windows-${PRESET}/wine"
  "${wineserver}" -k RESULT_VARIABLE ignored ERROR_QUIET)
if(NOT workflow_result EQUAL 0)
  message(FATAL_ERROR "The windows-${PRESET} workflow failed.")
endif()
