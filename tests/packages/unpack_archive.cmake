# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Packs the build tree BUILD_DIR (configuration CONFIG) with CPACK into an
# archive of kind GENERATOR (ZIP or TGZ) in WORK_DIR, unpacks it into TREE,
# which the consumer tests then use, and fails unless TREE holds each of the
# files CONTENTS (paths inside the installed tree). Every ELF or PE file in it
# must be stripped, with neither a symbol table nor debug information (read
# with OBJDUMP), and for Windows (WIN32_TARGET) point to its debug information
# (.gnu_debuglink); each DLL but the library's own must have its licence in
# THIRD-PARTY-NOTICES.txt; the archive's text files must end their lines
# with CR LF, as Windows' editors expect; README.txt's headings' underlines
# must be as long as they are (its tables: check_readme_tables.cmake); every
# .exe and .dll must be stored with mode 755. The archive must be at most
# MAX_BYTES, if given.
# For ELF (READELF given), the program bin/Nurvask must find the library
# through one run path relative to itself, or, with PROGRAM_RUN_PATH OFF (a
# build with CMAKE_SKIP_INSTALL_RPATH), have none; no other file may have one.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}" "${TREE}")
run_tool("${CPACK}" -G ${GENERATOR} --config "${BUILD_DIR}/CPackConfig.cmake" -D "CPACK_BUILD_CONFIG=${CONFIG}" -B "${WORK_DIR}")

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

files_starting_with(binaries "${TREE}" "^(7f454c46|4d5a)")  # ELF, or a PE file's DOS header
if(NOT binaries)
  message(SEND_ERROR "${archives} holds no ELF or PE file")
endif()
foreach(binary IN LISTS binaries)
  tool_output(sections "${OBJDUMP}" -h "${binary}")
  if(sections MATCHES " (\\.debug_[a-z_]+) ")
    message(SEND_ERROR "${binary} is not stripped: it still carries debug information (${CMAKE_MATCH_1})")
  endif()
  # (A PE entry is "[  N](sec ...", an ELF one starts with its address.)
  tool_output(symbols "${OBJDUMP}" -t "${binary}")
  string(REGEX MATCHALL "\n(\\[ *[0-9]+\\]\\(sec|[0-9a-f]+ )" entries "${symbols}")
  list(LENGTH entries count)
  if(count GREATER 0)
    message(SEND_ERROR "${binary} is not stripped: its symbol table has ${count} entries")
  endif()
  if(WIN32_TARGET AND NOT sections MATCHES " \\.gnu_debuglink ")
    message(SEND_ERROR "${binary} does not point to its debug information")
  endif()
endforeach()

if(WIN32_TARGET)
  file(GLOB texts "${TREE}/*.txt")
  foreach(text IN LISTS texts)
    # (Read as bytes: file(READ) drops each CR of a text.)
    file(READ "${text}" bytes HEX)
    string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
    string(REGEX MATCHALL " 0a" line_feeds "${bytes}")
    string(REGEX MATCHALL " 0d" returns "${bytes}")
    string(REGEX MATCHALL " 0d 0a" line_ends "${bytes}")
    list(LENGTH line_feeds line_feeds)
    list(LENGTH returns returns)
    list(LENGTH line_ends line_ends)
    if(line_ends EQUAL 0 OR NOT line_feeds EQUAL line_ends OR NOT returns EQUAL line_ends)
      message(SEND_ERROR "${text} does not end each of its lines with CR LF "
        "(${line_ends} do, of ${line_feeds} LF and ${returns} CR)")
    endif()
  endforeach()

  # Each of README.txt's headings underlined as long as it is.
  file(READ "${TREE}/README.txt" readme)  # (without its CRs)
  string(REGEX MATCHALL "[^\n]*\n[-=]+\n" headings "${readme}")
  foreach(heading IN LISTS headings)
    string(REGEX MATCH "^([^\n]*)\n([-=]+)\n$" unused "${heading}")
    string(LENGTH "${CMAKE_MATCH_1}" title)
    string(LENGTH "${CMAKE_MATCH_2}" underline)
    if(NOT title EQUAL underline)
      message(SEND_ERROR "README.txt underlines \"${CMAKE_MATCH_1}\" (${title} characters) with ${underline}")
    endif()
  endforeach()

  # Programs and DLLs stored as programs: under Cygwin's ACLs, a DLL that
  # may not be executed does not load.
  tool_output(listing "${CMAKE_COMMAND}" -E tar tvf "${archives}")
  string(REGEX MATCHALL "[^\n]+\.(exe|dll)\n" entries "${listing}")
  if(NOT entries)
    message(SEND_ERROR "no .exe or .dll in the listing of ${archives}:\n${listing}")
  endif()
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^-rwxr-xr-x ")
      string(STRIP "${entry}" entry)
      message(SEND_ERROR "${archives} stores a program or DLL without the mode rwxr-xr-x: ${entry}")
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
  elf_files(elf_binaries "${TREE}")
  foreach(file IN LISTS elf_binaries)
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
