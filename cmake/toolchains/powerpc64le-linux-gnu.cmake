# SPDX-License-Identifier: MIT
# 64-bit little-endian POWER Linux (Debian's ppc64el), cross-compiled; programs
# run under qemu-user. Plain char is unsigned there.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(KESTRANE_CROSS_TARGET powerpc64le-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
