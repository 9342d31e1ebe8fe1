# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Configures, in WORK_DIR, an outside project that asks find_package for
# version REQUESTED of the installed Kestrane package in PACKAGE_DIR (its
# Kestrane_DIR), which is VERSION, and fails unless find_package refuses it
# for its version. With PACKAGE_BITS, the package's pointer size in bits,
# the project is a C++ one of the other pointer size (its compiler that of
# TOOLCHAIN_FILE, or the build machine's), which find_package must refuse
# the package for its pointer size.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
# (Without a language, the version file compares no pointer sizes; and there
# is no library architecture to search by, hence Kestrane_DIR.)
set(languages NONE)
set(unsuitable "")
if(PACKAGE_BITS)
  set(languages CXX)
  set(unsuitable " \\(${PACKAGE_BITS}bit\\)")
endif()
file(WRITE "${WORK_DIR}/CMakeLists.txt" "cmake_minimum_required(VERSION 3.25)
project(KestraneConsumer LANGUAGES ${languages})
find_package(Kestrane ${REQUESTED} CONFIG REQUIRED)
")
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK_DIR}" -B "${WORK_DIR}/build" "-DKestrane_DIR=${PACKAGE_DIR}"
    "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
literal_pattern("${REQUESTED}" requested)
literal_pattern("${VERSION}" version)
set(package "Kestrane ${VERSION}")
set(reason version)
if(PACKAGE_BITS)
  set(package "the ${PACKAGE_BITS}-bit Kestrane ${VERSION}, to a consumer of the other pointer size,")
  set(reason "pointer size")
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "find_package accepted ${package} for version ${REQUESTED}:\n${output}")
elseif(NOT output MATCHES "compatible with requested[ \n]+version[ \n]+\"${requested}\""
       OR NOT output MATCHES "KestraneConfig\\.cmake, version: ${version}${unsuitable}\n")
  message(FATAL_ERROR "find_package did not refuse ${package} for its ${reason}, "
    "asked for ${REQUESTED}:\n${output}")
endif()
