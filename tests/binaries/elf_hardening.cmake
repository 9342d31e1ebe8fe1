# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the ELF files FILES are hardened: PROGRAM a position-independent
# executable, and every file with full RELRO (a read-only relocation segment and
# every name bound at load) and a stack that is not executable. What is not in
# the files' flags is read off COMPILE_COMMANDS (compile_commands.json), when
# given: every compilation of the SOURCES folders has stack protectors and,
# when FORTIFY is true, _FORTIFY_SOURCE=2.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

foreach(file IN LISTS FILES)
  tool_output(headers "${READELF}" -hldW "${file}")
  expect("${headers}" "\n +GNU_RELRO .*\\(FLAGS\\) +[^\n]*BIND_NOW"
    "${file} lacks full RELRO (a GNU_RELRO segment and BIND_NOW)")
  expect("${headers}" "\n +GNU_STACK [^\n]* RW  " "${file} has no GNU_STACK segment, or an executable one")
  if(file STREQUAL PROGRAM)
    expect("${headers}" "Type: +DYN .*\\(FLAGS_1\\) +[^\n]*PIE" "${file} is not a position-independent executable")
  endif()
endforeach()

if(COMPILE_COMMANDS)
  file(READ "${COMPILE_COMMANDS}" commands)
  string(JSON count LENGTH "${commands}")
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON source GET "${commands}" ${index} file)
    string(JSON command GET "${commands}" ${index} command)
    foreach(folder IN LISTS SOURCES)
      if(source MATCHES "^${folder}/")
        expect("${command}" " -fstack-protector-strong( |$)" "${source} is compiled without stack protectors")
        if(FORTIFY)
          expect("${command}" " -D_FORTIFY_SOURCE=2( |$)" "${source} is compiled without _FORTIFY_SOURCE=2")
        endif()
      endif()
    endforeach()
  endforeach()
endif()
