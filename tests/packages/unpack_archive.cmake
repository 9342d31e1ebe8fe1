# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Packs the build tree BUILD_DIR (configuration CONFIG) with CPACK into an
# archive of kind GENERATOR (ZIP or TGZ) in WORK_DIR, unpacks it into TREE,
# which the consumer tests then use, and fails unless TREE holds each of the
# files CONTENTS (paths inside the installed tree). For Windows (OBJDUMP
# given), each of its PE files must carry no debug information but point to
# it (.gnu_debuglink), each DLL but the library's own must have its licence in
# THIRD-PARTY-NOTICES.txt, and the archive must be at most MAX_BYTES, if given.
# For ELF (READELF given), the program bin/Nurvask must find the library
# through one run path relative to itself, or, with PROGRAM_RUN_PATH OFF (a
# build with CMAKE_SKIP_INSTALL_RPATH), have none; no other file may have one.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}" "${TREE}")
run_tool("${CPACK}" -G ${GENERATOR} --config "${BUILD_DIR}/CPackConfig.cmake" -C "${CONFIG}" -B "${WORK_DIR}")

file(GLOB archives "${WORK_DIR}/*.zip" "${WORK_DIR}/*.tar.gz")
list(FILTER archives EXCLUDE REGEX "-debug\\.[^/]+$")
list(LENGTH archives count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one archive in ${WORK_DIR}, found: ${archives}")
endif()
file(ARCHIVE_EXTRACT INPUT "${archives}" DESTINATION "${WORK_DIR}/unpacked")
file(GLOB top "${WORK_DIR}/unpacked/*")
list(LENGTH top count)
if(NOT count EQUAL 1 OR NOT IS_DIRECTORY "${top}")
  message(FATAL_ERROR "${archives} does not hold one folder at its top: ${top}")
endif()
file(RENAME "${top}" "${TREE}")

foreach(file IN LISTS CONTENTS)
  if(NOT EXISTS "${TREE}/${file}")
    message(SEND_ERROR "${archives} does not hold ${file}")
  endif()
endforeach()

if(OBJDUMP)
  file(GLOB binaries "${TREE}/bin/*.exe" "${TREE}/bin/*.dll")
  foreach(binary IN LISTS binaries)
    execute_process(COMMAND "${OBJDUMP}" -h "${binary}" OUTPUT_VARIABLE sections COMMAND_ERROR_IS_FATAL ANY)
    if(sections MATCHES " (\\.debug_[a-z_]+) ")
      message(SEND_ERROR "${binary} still carries debug information (${CMAKE_MATCH_1})")
    endif()
    if(NOT sections MATCHES " \\.gnu_debuglink ")
      message(SEND_ERROR "${binary} does not point to its debug information")
    endif()
  endforeach()
  file(READ "${TREE}/THIRD-PARTY-NOTICES.txt" notices)
  file(GLOB dlls RELATIVE "${TREE}/bin" "${TREE}/bin/*.dll")
  list(REMOVE_ITEM dlls Kestrane.dll)
  foreach(dll IN LISTS dlls)
    string(FIND "${notices}" "bin\\${dll}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "THIRD-PARTY-NOTICES.txt says nothing of bin\\${dll}")
    endif()
  endforeach()
endif()
if(READELF)
  file(GLOB_RECURSE files "${TREE}/*")
  foreach(file IN LISTS files)
    file(READ "${file}" magic LIMIT 4 HEX)
    if(IS_SYMLINK "${file}" OR NOT magic STREQUAL "7f454c46")  # ELF
      continue()
    endif()
    tool_output(dynamic "${READELF}" -d "${file}")
    string(REGEX MATCHALL "\\((RPATH|RUNPATH)\\)[^\n]*" run_paths "${dynamic}")
    if(file STREQUAL "${TREE}/bin/Nurvask" AND PROGRAM_RUN_PATH)
      if(NOT run_paths MATCHES "^\\(RUNPATH\\) +Library runpath: \\[\\$ORIGIN/[^]:]*\\]$")
        message(SEND_ERROR "${file} does not have one run path relative to \$ORIGIN: ${run_paths}")
      endif()
    elseif(run_paths)
      message(SEND_ERROR "${file} has a run path: ${run_paths}")
    endif()
  endforeach()
endif()
if(MAX_BYTES)
  file(SIZE "${archives}" size)
  message(STATUS "${archives}: ${size} bytes")
  if(size GREATER MAX_BYTES)
    message(SEND_ERROR "${archives} has ${size} bytes, more than ${MAX_BYTES}")
  endif()
endif()
