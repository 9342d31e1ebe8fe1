# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the manual page is dated by the time that the build records:
# this build's page MANUAL by EPOCH (the last commit's, or SOURCE_DATE_EPOCH),
# and the page of SOURCE_DIR configured anew in WORK_DIR (GENERATOR,
# TOOLCHAIN_FILE) by a SOURCE_DATE_EPOCH years before any day of building.
include("${CMAKE_CURRENT_LIST_DIR}/support/checks.cmake")

function(expect_dated manual epoch)
  tool_output(date date --utc "--date=@${epoch}" +%Y-%m-%d)
  string(STRIP "${date}" date)
  file(STRINGS "${manual}" title REGEX "^\\.TH ")
  if(NOT title MATCHES "^\\.TH NURVASK 1 ${date} ")
    message(SEND_ERROR "${manual} is not dated ${date}, the day of SOURCE_DATE_EPOCH ${epoch}: ${title}")
  endif()
endfunction()

expect_dated("${MANUAL}" "${EPOCH}")

set(made_up_epoch 981201600)  # 2001-02-03 12:00:00 UTC
file(REMOVE_RECURSE "${WORK_DIR}")
set(toolchain "")
if(TOOLCHAIN_FILE)
  set(toolchain "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
endif()
run_tool("${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${made_up_epoch}"
  "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}" ${toolchain} -DBUILD_TESTING=OFF)
expect_dated("${WORK_DIR}/driver/Nurvask.1" "${made_up_epoch}")
