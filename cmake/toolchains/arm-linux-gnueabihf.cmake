# SPDX-License-Identifier: MIT
# 32-bit Arm Linux with hardware floating point (Debian's armhf), cross-compiled;
# programs run under qemu-user. Plain char is unsigned there.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(KESTRANE_CROSS_TARGET arm-linux-gnueabihf)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
