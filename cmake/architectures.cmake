# SPDX-License-Identifier: MIT
# Reads cmake/architectures.txt, the Debian architectures besides amd64:
# sets kestrane_architectures to their Debian names, in the list's order, and
# for each NAME kestrane_NAME_gnu_type, kestrane_NAME_preset and
# kestrane_NAME_emulator (empty where its programs run as they are).
set(kestrane_architectures "")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/architectures.txt" kestrane_architecture_rows REGEX "^[^#]")
foreach(row IN LISTS kestrane_architecture_rows)
  string(REGEX MATCHALL "[^ \t]+" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "cmake/architectures.txt: \"${row}\" is not four columns")
  endif()
  list(GET fields 0 name)
  list(APPEND kestrane_architectures ${name})
  list(GET fields 1 kestrane_${name}_gnu_type)
  list(GET fields 2 kestrane_${name}_preset)
  list(GET fields 3 kestrane_${name}_emulator)
  if(kestrane_${name}_emulator STREQUAL "-")
    set(kestrane_${name}_emulator "")
  endif()
endforeach()
unset(kestrane_architecture_rows)
unset(fields)
unset(count)
unset(name)
