# SPDX-License-Identifier: MIT
# 64-bit Windows on x64 with Debian's MinGW-w64 cross compiler, in the posix
# thread model like the 32-bit one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KESTRANE_CROSS_TARGET x86_64-w64-mingw32)
set(KESTRANE_CROSS_SUFFIX -posix)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
set(CMAKE_RC_COMPILER ${KESTRANE_CROSS_TARGET}-windres)
