# SPDX-License-Identifier: MIT
# 32-bit Arm Linux with software floating point (Debian's armel), cross-compiled;
# programs run under qemu-user. Plain char is unsigned there.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(KESTRANE_CROSS_TARGET arm-linux-gnueabi)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
