# SPDX-License-Identifier: MIT
# What the toolchain files share: Debian's cross compiler for the GNU target
# KESTRANE_CROSS_TARGET (with KESTRANE_CROSS_SUFFIX after the compiler names),
# the build machine's programs, and libraries, headers and packages from the
# target's sysroot first, then from the prefixes that the user names in
# CMAKE_FIND_ROOT_PATH or CMAKE_PREFIX_PATH (an unpacked Kestrane, say), never
# from the build machine's own folders; and for Linux, the emulator.
set(CMAKE_C_COMPILER ${KESTRANE_CROSS_TARGET}-gcc${KESTRANE_CROSS_SUFFIX})
set(CMAKE_CXX_COMPILER ${KESTRANE_CROSS_TARGET}-g++${KESTRANE_CROSS_SUFFIX})

# A prefix inside one of these roots is searched as it stands; any other is
# looked for under each root in turn, the sysroot first.
list(PREPEND CMAKE_FIND_ROOT_PATH /usr/${KESTRANE_CROSS_TARGET})
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A Linux target is one of cmake/architectures.txt, whose programs run under
# the emulator that the list gives it, if any, with the cross sysroot as
# their root for the loader and libraries.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  include("${CMAKE_CURRENT_LIST_DIR}/../architectures.cmake")
  set(kestrane_cross_architecture "")
  foreach(architecture IN LISTS kestrane_architectures)
    if(kestrane_${architecture}_gnu_type STREQUAL KESTRANE_CROSS_TARGET)
      set(kestrane_cross_architecture ${architecture})
    endif()
  endforeach()
  if(NOT kestrane_cross_architecture)
    message(FATAL_ERROR "${KESTRANE_CROSS_TARGET} is none of the architectures of cmake/architectures.txt")
  endif()
  if(kestrane_${kestrane_cross_architecture}_emulator)
    set(CMAKE_CROSSCOMPILING_EMULATOR
      /usr/bin/${kestrane_${kestrane_cross_architecture}_emulator} -L /usr/${KESTRANE_CROSS_TARGET})
  endif()
endif()
