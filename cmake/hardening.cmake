# SPDX-License-Identifier: MIT
# Hardening for the deliverables' own code and binaries, applied to each of
# their targets (never passed on to consumers).
#   ELF: position-independent code and executables, full RELRO (read-only
#        relocations, every name bound at load, and so calls through the
#        read-only GOT rather than a PLT), a non-executable stack, stack
#        protectors, and _FORTIFY_SOURCE in optimised builds.
#   Windows: address-space layout randomisation (over the whole address space
#            for 64-bit programs) and data execution prevention.
include(CheckPIESupported)
check_pie_supported()

function(kestrane_harden target)
  set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
  get_target_property(type ${target} TYPE)
  if(NOT WIN32)
    target_compile_options(${target} PRIVATE
      -fstack-protector-strong
      -fno-plt
      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  if(type STREQUAL "OBJECT_LIBRARY")
    return()  # objects are linked by other targets
  endif()
  if(WIN32)
    target_link_options(${target} PRIVATE "LINKER:--dynamicbase,--nxcompat"
      "$<$<EQUAL:${CMAKE_SIZEOF_VOID_P},8>:LINKER:--high-entropy-va>")
  else()
    target_link_options(${target} PRIVATE "LINKER:-z,relro,-z,now,-z,noexecstack")
  endif()
endfunction()
