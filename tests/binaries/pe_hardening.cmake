# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless each PE file of FILES is hardened, as the file itself shows it:
# marked for address-space layout randomisation (DYNAMIC_BASE, with its
# relocations kept, and for a 64-bit file HIGH_ENTROPY_VA, the whole 64-bit
# address space) and data execution prevention (NX_COMPAT), and with stack
# protectors: it holds GCC's __stack_chk_fail, linked in rather than imported
# from a libssp DLL that the release would have to ship, or else its debug
# information shows that none of its functions needed a guard
# (stack_protector.cmake). _FORTIFY_SOURCE shows only where the code has a
# call that it rewrites, as libssp's checked function (__memcpy_chk and the
# like) in the file; a file without one is reported, since its bytes cannot
# tell. (The symbol table is read, so FILES are the build tree's, not the
# stripped ones that a release ships.)
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/stack_protector.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/pe_reading.cmake")

foreach(file IN LISTS FILES)
  tool_output(headers "${OBJDUMP}" -p "${file}")
  pe_characteristics("${file}" characteristics)
  set(flags DYNAMIC_BASE NX_COMPAT)
  if(headers MATCHES "\nMagic[\t ]+020b")  # PE32+
    list(APPEND flags HIGH_ENTROPY_VA)
  endif()
  foreach(flag IN LISTS flags)
    if(NOT flag IN_LIST characteristics)
      message(SEND_ERROR "${file} is not marked ${flag}")
    endif()
  endforeach()
  expect("${headers}" "\nPE File Base Relocations" "${file} has no relocations, so it cannot be moved")
  pe_imports("${file}" dlls names)
  list(FILTER dlls INCLUDE REGEX "^libssp")
  if(dlls)
    message(SEND_ERROR "${file} loads ${dlls}, which the release does not ship")
  endif()

  tool_output(symbols "${NM}" --defined-only "${file}")
  check_protectors("${file}" "${symbols}" "${pe_stack_protector_symbol}" "${pe_checked_call_symbol}")
endforeach()
