# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless each PE file of FILES is marked for address-space layout
# randomisation (DYNAMIC_BASE, with its relocations kept, and for a 64-bit file
# HIGH_ENTROPY_VA, the whole 64-bit address space) and data execution
# prevention (NX_COMPAT).
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

foreach(file IN LISTS FILES)
  tool_output(headers "${OBJDUMP}" -p "${file}")
  string(REGEX MATCH "\nDllCharacteristics[^\n]*\n(\t+[A-Z_]+\n)*" characteristics "${headers}")
  set(flags DYNAMIC_BASE NX_COMPAT)
  if(headers MATCHES "\nMagic[\t ]+020b")  # PE32+
    list(APPEND flags HIGH_ENTROPY_VA)
  endif()
  foreach(flag IN LISTS flags)
    expect("${characteristics}" "\t${flag}\n" "${file} is not marked ${flag}")
  endforeach()
  expect("${headers}" "\nPE File Base Relocations" "${file} has no relocations, so it cannot be moved")
endforeach()
