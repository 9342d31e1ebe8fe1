# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Packs the debug information of the build tree BUILD_DIR (configuration
# CONFIG) with CPACK into WORK_DIR and fails unless the archive unpacks into
# the release's own folder RELEASE_NAME, and holds, for each PE file of the unpacked
# release TREE, the FILE.debug that the file points to, with its debug
# information (read with OBJDUMP).
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
run_tool("${CPACK}" -G ZIP -D KESTRANE_DEBUG_ARCHIVE=ON
  --config "${BUILD_DIR}/CPackConfig.cmake" -D "CPACK_BUILD_CONFIG=${CONFIG}" -B "${WORK_DIR}")
file(GLOB archive "${WORK_DIR}/*-debug.zip")
file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${WORK_DIR}/unpacked")
file(GLOB top RELATIVE "${WORK_DIR}/unpacked" "${WORK_DIR}/unpacked/*")
if(NOT top STREQUAL RELEASE_NAME)
  message(SEND_ERROR "${archive} unpacks into ${top}, not into the release's ${RELEASE_NAME}")
endif()
set(debug_bin "${WORK_DIR}/unpacked/${top}/bin")

file(GLOB binaries RELATIVE "${TREE}/bin" "${TREE}/bin/*.exe" "${TREE}/bin/*.dll")
foreach(name IN LISTS binaries)
  execute_process(COMMAND "${OBJDUMP}" -s -j .gnu_debuglink "${TREE}/bin/${name}"
    OUTPUT_VARIABLE link COMMAND_ERROR_IS_FATAL ANY)
  # objdump shows the section's bytes with their text beside them, 16 at a time.
  string(REGEX MATCHALL " [0-9a-f]+ ([0-9a-f ]+)  ([^\n]+)" rows "${link}")
  string(REGEX REPLACE "(^|;) [0-9a-f]+ [0-9a-f ]+  " "" text "${rows}")
  string(REPLACE ";" "" text "${text}")
  string(FIND "${text}" "${name}.debug." at)
  if(NOT at EQUAL 0)
    message(SEND_ERROR "${name} points to \"${text}\", not to ${name}.debug")
  endif()
  if(NOT EXISTS "${debug_bin}/${name}.debug")
    message(SEND_ERROR "${archive} has no ${name}.debug")
    continue()
  endif()
  execute_process(COMMAND "${OBJDUMP}" -h "${debug_bin}/${name}.debug"
    OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
  if(NOT sections MATCHES " \\.debug_info ")
    message(SEND_ERROR "${name}.debug holds no debug information")
  endif()
endforeach()
