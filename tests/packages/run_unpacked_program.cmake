# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Runs the program of the unpacked tree TREE (under EMULATOR, with the
# platform's EXECUTABLE_SUFFIX) with no library search path of the caller's,
# so that it finds its library only as the tree places it, and fails unless
# it prints the output that the build gives in the file OUTPUT. (Output read
# this way has a Windows "\r\n" as "\n".)
# A tree installed without run paths (SKIP_INSTALL_RPATH) has its library
# folder LIBDIR on the search path instead, as its user would set it.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

unset(ENV{LD_LIBRARY_PATH})
if(SKIP_INSTALL_RPATH)
  set(ENV{LD_LIBRARY_PATH} "${TREE}/${LIBDIR}")
endif()
unset(ENV{WINEPATH})
set(program "${TREE}/bin/Nurvask${EXECUTABLE_SUFFIX}")
file(READ "${OUTPUT}" expected)
tool_output(output ${EMULATOR} "${program}")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "${program} printed \"${output}\", not \"${expected}\"")
endif()
