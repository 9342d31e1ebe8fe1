# SPDX-License-Identifier: MIT
# Linux on IBM Z (s390x) with Debian's cross compiler; programs run under
# qemu-user with the cross sysroot as their root for the loader and libraries.
# Big-endian, and plain char is unsigned there, unlike on x86.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(KESTRANE_CROSS_TARGET s390x-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
