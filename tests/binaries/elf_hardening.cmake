# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the ELF files FILES are hardened, as the files themselves show
# it: PROGRAM a position-independent executable; every file with full RELRO (a
# read-only relocation segment and every name bound at load), a stack that is
# not executable, and stack protectors: it calls the C library's
# __stack_chk_fail, or else its debug information shows that none of its
# functions needed a guard (stack_protector.cmake). _FORTIFY_SOURCE shows only where the code has a call that
# it rewrites, as an import of the C library's checked function (__memcpy_chk
# and the like); a file without one is reported, since its bytes cannot tell.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/stack_protector.cmake")

foreach(file IN LISTS FILES)
  tool_output(headers "${READELF}" -hldW "${file}")
  expect("${headers}" "\n +GNU_RELRO .*\\(FLAGS\\) +[^\n]*BIND_NOW"
    "${file} lacks full RELRO (a GNU_RELRO segment and BIND_NOW)")
  expect("${headers}" "\n +GNU_STACK [^\n]* RW  " "${file} has no GNU_STACK segment, or an executable one")
  if(file STREQUAL PROGRAM)
    expect("${headers}" "Type: +DYN .*\\(FLAGS_1\\) +[^\n]*PIE" "${file} is not a position-independent executable")
  endif()

  tool_output(imports "${NM}" -D --undefined-only "${file}")
  check_protectors("${file}" "${imports}" " U __stack_chk_fail(@|\n)" " U (__[a-z0-9_]+_chk)(@|\n)")
endforeach()
