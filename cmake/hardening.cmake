# SPDX-License-Identifier: MIT
# Hardening for the deliverables' own code and binaries, applied to each of
# their targets (never passed on to consumers).
#   ELF: position-independent code and executables, full RELRO (read-only
#        relocations, every name bound at load, and so calls through the
#        read-only GOT rather than a PLT), a non-executable stack, stack
#        protectors, and _FORTIFY_SOURCE in optimised builds.
#   Windows: address-space layout randomisation (over the whole address space
#            for 64-bit programs), data execution prevention, stack
#            protectors, and _FORTIFY_SOURCE in optimised builds.
# The builder's flags win: a kind of hardening that the builder's compile or
# link flags (CMAKE_CXX_FLAGS and CMAKE_<TYPE>_LINKER_FLAGS, with those of
# CMAKE_BUILD_TYPE) already set, either way, is left as they set it; and
# KESTRANE_HARDENING=OFF adds none, for a distribution that applies its own.
include(CheckPIESupported)
check_pie_supported()

option(KESTRANE_HARDENING "Add hardening flags where the builder's flags set none of their kind" ON)

# Each kind of hardening: a pattern that any flag of the kind matches, for or
# against, then "=>" and the flags added where the builder gave none ("|"
# between them).
if(WIN32)
  set(kestrane_compile_hardening
    "-f(no-)?stack-protector=>-fstack-protector-strong"
    "_FORTIFY_SOURCE=>$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  set(kestrane_link_hardening
    "dynamicbase=>LINKER:--dynamicbase"
    "nxcompat=>LINKER:--nxcompat")
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    list(APPEND kestrane_link_hardening "high-entropy-va=>LINKER:--high-entropy-va")
  endif()
else()
  # (-U first: some compilers define a level of their own.)
  set(kestrane_compile_hardening
    "-f(no-)?stack-protector=>-fstack-protector-strong"
    "-f(no-)?plt=>-fno-plt"
    "_FORTIFY_SOURCE=>$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>|$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  set(kestrane_link_hardening
    "-z[, ]*(no)?relro=>LINKER:-z,relro"
    "-z[, ]*(now|lazy)=>LINKER:-z,now"
    "-z[, ]*(no)?execstack=>LINKER:-z,noexecstack")
endif()

string(TOUPPER "${CMAKE_BUILD_TYPE}" kestrane_build_type)

# Sets `out` to the flags of the kinds in the table `kinds` that `builder_flags`
# has none of.
function(kestrane_missing_hardening kinds builder_flags out)
  set(flags "")
  foreach(kind IN LISTS kinds)
    string(FIND "${kind}" "=>" at)
    string(SUBSTRING "${kind}" 0 ${at} pattern)
    math(EXPR at "${at} + 2")
    string(SUBSTRING "${kind}" ${at} -1 ours)
    if(NOT builder_flags MATCHES "${pattern}")
      string(REPLACE "|" ";" ours "${ours}")
      list(APPEND flags ${ours})
    endif()
  endforeach()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

function(kestrane_harden target)
  set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE ON)
  get_target_property(type ${target} TYPE)
  if(MINGW)
    # Stack protectors and _FORTIFY_SOURCE, whoever asked for them, call into
    # GCC's libssp: linked in, not loaded as one more DLL to ship. (Objects
    # pass it on to what links them.)
    if(type STREQUAL "OBJECT_LIBRARY")
      target_link_libraries(${target} INTERFACE -l:libssp.a)
    else()
      target_link_libraries(${target} PRIVATE -l:libssp.a)
    endif()
  endif()
  if(NOT KESTRANE_HARDENING)
    return()
  endif()
  kestrane_missing_hardening("${kestrane_compile_hardening}"
    "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${kestrane_build_type}}" compile_flags)
  target_compile_options(${target} PRIVATE ${compile_flags})
  if(type STREQUAL "OBJECT_LIBRARY")
    return()  # objects are linked by other targets
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(link_kind EXE)
  else()
    set(link_kind SHARED)
  endif()
  kestrane_missing_hardening("${kestrane_link_hardening}"
    "${CMAKE_${link_kind}_LINKER_FLAGS} ${CMAKE_${link_kind}_LINKER_FLAGS_${kestrane_build_type}}" link_flags)
  target_link_options(${target} PRIVATE ${link_flags})
endfunction()
