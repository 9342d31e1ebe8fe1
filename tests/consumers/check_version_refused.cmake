# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Configures, in WORK_DIR, an outside project that asks find_package for
# version REQUESTED of the installed Kestrane package in PACKAGE_DIR (its
# Kestrane_DIR), which is VERSION, and fails unless find_package refuses it
# for its version.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
# (No language, so the version file compares no pointer sizes; and so no
# library architecture to search by, hence Kestrane_DIR.)
file(WRITE "${WORK_DIR}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(KestraneConsumer LANGUAGES NONE)
find_package(Kestrane ${REQUESTED} CONFIG REQUIRED)
")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK_DIR}" -B "${WORK_DIR}/build" "-DKestrane_DIR=${PACKAGE_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
literal_pattern("${REQUESTED}" requested)
literal_pattern("${VERSION}" version)
if(result EQUAL 0)
  message(FATAL_ERROR "find_package accepted Kestrane ${VERSION} for version ${REQUESTED}:\n${output}")
elseif(NOT output MATCHES "compatible with requested[ \n]+version[ \n]+\"${requested}\""
       OR NOT output MATCHES "KestraneConfig\\.cmake, version: ${version}\n")
  message(FATAL_ERROR "find_package did not refuse Kestrane ${VERSION} for its version, "
    "asked for ${REQUESTED}:\n${output}")
endif()
