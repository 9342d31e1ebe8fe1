# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Runs the program of the Debian package PROGRAM_PACKAGE in PACKAGES_DIR, with
# the library of LIBRARY_PACKAGE, both unpacked in WORK_DIR (the library
# found in its folder LIBDIR there), and the program of the unpacked archive
# TREE, and fails unless both print the same: the Debian packages must be of
# the sources that the build compiled, changes not committed included.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(root "${WORK_DIR}/root")
file(MAKE_DIRECTORY "${root}")
foreach(package IN ITEMS "${PROGRAM_PACKAGE}" "${LIBRARY_PACKAGE}")
  file(GLOB deb "${PACKAGES_DIR}/${package}_*.deb")
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${PACKAGES_DIR} holds ${count} packages ${package}, not one: ${deb}")
  endif()
  run_tool(dpkg-deb --extract "${deb}" "${root}")
endforeach()

unset(ENV{LD_LIBRARY_PATH})
tool_output(archived "${TREE}/bin/Nurvask")
set(ENV{LD_LIBRARY_PATH} "${root}/usr/${LIBDIR}")
tool_output(packaged "${root}/usr/bin/Nurvask")
if(NOT packaged STREQUAL archived)
  message(FATAL_ERROR "The Debian package's program prints \"${packaged}\", the archive's \"${archived}\": "
    "they are not of the same sources")
endif()
message(STATUS "Both programs print \"${packaged}\"")
