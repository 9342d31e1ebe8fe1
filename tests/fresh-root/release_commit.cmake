# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Prints the commit of the release VERSION in the history of the clone
# SOURCE_DIR's HEAD, as the builds find it (cmake/version.cmake: the commit
# that changes project()'s version to it), or fails. WORK_DIR holds what git
# is asked.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DWORK_DIR=... -P tests/fresh-root/release_commit.cmake
set(PROJECT_SOURCE_DIR "${SOURCE_DIR}")
set(PROJECT_BINARY_DIR "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/CMakeFiles")
include("${SOURCE_DIR}/cmake/version.cmake")
kestrane_release_of(HEAD "${VERSION}" commit)
if(commit STREQUAL "")
  message(FATAL_ERROR "${SOURCE_DIR}'s history holds no commit that changes project()'s version to ${VERSION}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${commit}")
