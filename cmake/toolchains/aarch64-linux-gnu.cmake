# SPDX-License-Identifier: MIT
# 64-bit Arm Linux with Debian's cross compiler; programs run under qemu-user
# with the cross sysroot as their root for the loader and libraries. Plain char
# is unsigned there, unlike on x86.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(KESTRANE_CROSS_TARGET aarch64-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
