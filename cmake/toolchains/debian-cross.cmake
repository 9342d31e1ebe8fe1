# SPDX-License-Identifier: MIT
# What the toolchain files share: Debian's cross compiler for the GNU target
# KESTRANE_CROSS_TARGET (with KESTRANE_CROSS_SUFFIX after the compiler names),
# the build machine's programs, and libraries, headers and packages from the
# target's sysroot first, then from the prefixes that the user names in
# CMAKE_FIND_ROOT_PATH or CMAKE_PREFIX_PATH (an unpacked Kestrane, say), never
# from the build machine's own folders.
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
