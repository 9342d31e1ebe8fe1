# SPDX-License-Identifier: MIT
# 32-bit little-endian MIPS Linux (Debian's mipsel), cross-compiled; programs run
# under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(KESTRANE_CROSS_TARGET mipsel-linux-gnu)
include("${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake")
