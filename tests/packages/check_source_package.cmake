# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Packs the sources with CPACK (BUILD_DIR's CPackSourceConfig.cmake) into
# WORK_DIR and fails unless the package holds exactly the files that git
# tracks in SOURCE_DIR: nothing of a build tree, nothing that git ignores.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
run_tool("${CPACK}" --config "${BUILD_DIR}/CPackSourceConfig.cmake" -B "${WORK_DIR}")
file(GLOB archive "${WORK_DIR}/*.tar.gz")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${archive}" OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]*[^/\n]\n" packed "${listing}")  # files, not folders
list(TRANSFORM packed REPLACE "^[^/]+/([^\n]*)\n$" "\\1")
execute_process(COMMAND git ls-files WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_VARIABLE tracked COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" tracked "${tracked}")
list(SORT packed)
list(SORT tracked)
if(NOT packed STREQUAL tracked)
  set(extra ${packed})
  list(REMOVE_ITEM extra ${tracked})
  set(missing ${tracked})
  list(REMOVE_ITEM missing ${packed})
  message(FATAL_ERROR "${archive} differs from what git tracks:\n"
    "  packed but not tracked: ${extra}\n  tracked but not packed: ${missing}")
endif()
