# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Configures and builds the library and the program from SOURCE_DIR in
# BUILD_DIR with the GENERATOR, the compiler CXX_COMPILER and the flags
# CXX_FLAGS (and TOOLCHAIN_FILE, if given), without their tests: the program
# in BUILD_DIR/bin, the library in BUILD_DIR/lib. With CONFIGURE_ONLY, only
# configures them, which makes their headers.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

run_tool("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G "${GENERATOR}"
  "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_LIBDIR=lib
  "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
if(NOT CONFIGURE_ONLY)
  run_tool("${CMAKE_COMMAND}" --build "${BUILD_DIR}")
endif()
