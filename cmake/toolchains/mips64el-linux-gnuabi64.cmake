# SPDX-License-Identifier: MIT
# 64-bit little-endian MIPS Linux (Debian's mips64el), cross-compiled; programs
# run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(KESTRANE_CROSS_TARGET mips64el-linux-gnuabi64)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
