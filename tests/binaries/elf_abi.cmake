# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the shared library LIBRARY has the ABI recorded in BASELINE (by
# abidw), as ABIDIFF compares them: its SONAME, its exported functions, their
# signatures and every type that they use.
#
# abidiff reads the signatures and types from the debug information, and
# without it compares names alone. So where LIBRARY has none (a build without
# -g), this compares a copy of the library built with -g instead
# (debug_copy.cmake). With RECORD, it records that ABI in BASELINE anew with
# ABIDW, for an intended change.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/debug_copy.cmake")

tool_output(sections "${READELF}" --section-headers "${LIBRARY}")
if(NOT sections MATCHES " \\.debug_info ")
  message(STATUS "${LIBRARY} has no debug information (built without -g): "
    "reading a copy of the library built with -g")
  debug_copy_of("${LIBRARY}" LIBRARY)
  tool_output(sections "${READELF}" --section-headers "${LIBRARY}")
  if(NOT sections MATCHES " \\.debug_info ")
    message(FATAL_ERROR "the copy ${LIBRARY}, built with -g, has no debug information either: "
      "abidiff cannot compare its ABI")
  endif()
endif()

if(RECORD)
  # A record that a reviewer can read as a diff: each type under an id made
  # from the type itself, not from its place in the file, so that a new
  # function adds its own lines and renumbers nothing; only what the exports
  # reach, a type that the public headers (of SOURCE_DIR) do not define left
  # opaque; no folder, file or line of the build.
  run_tool("${ABIDW}" --type-id-style hash --exported-interfaces-only
    --drop-private-types --headers-dir "${SOURCE_DIR}/library/include"
    --no-corpus-path --no-comp-dir-path --no-show-locs --short-locs
    --out-file "${BASELINE}" "${LIBRARY}")
  return()
endif()
execute_process(COMMAND "${ABIDIFF}" --no-show-locs "${BASELINE}" "${LIBRARY}"
  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} differs from the ABI in ${BASELINE} (abidiff: ${result}):\n${report}\n"
    "If the change is intended: an incompatible one bumps SOVERSION; then refresh the baseline with\n"
    "  cmake --build --preset package --target kestrane_abi_baseline")
endif()
