# SPDX-License-Identifier: MIT
# 32-bit Linux on x86 (Debian's i386) with Debian's cross compiler. Its
# programs run on an x86-64 kernel as they are, with Debian's i386 C library
# and C++ runtime (libc6:i386, libstdc++6:i386): no emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KESTRANE_CROSS_TARGET i686-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
