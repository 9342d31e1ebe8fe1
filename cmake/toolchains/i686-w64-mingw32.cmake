# SPDX-License-Identifier: MIT
# 32-bit Windows on x86 with Debian's MinGW-w64 cross compiler. The posix
# thread model, because GoogleTest needs std::mutex; the program then also
# loads libwinpthread-1.dll.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KESTRANE_CROSS_TARGET i686-w64-mingw32)
set(KESTRANE_CROSS_SUFFIX -posix)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
set(CMAKE_RC_COMPILER ${KESTRANE_CROSS_TARGET}-windres)
