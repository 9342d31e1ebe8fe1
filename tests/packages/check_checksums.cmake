# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Packs the build tree BUILD_DIR (configuration CONFIG) with CPACK as its
# release does, with every generator (and for Windows, WIN32_TARGET, the debug
# archive too), into WORK_DIR, and fails unless the SHA256SUMS there lists
# every package made, and sha256sum -c accepts it, and a package of another
# version that an earlier build left there, listed in its SHA256SUMS, is gone.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(stale Kestrane-0.0.1-Linux-x86_64.tar.gz libkestrane1_0.0.1-1_amd64.deb)
set(stale_sums "")
foreach(package IN LISTS stale)
  file(WRITE "${WORK_DIR}/${package}" "An earlier build's package.\n")
  file(SHA256 "${WORK_DIR}/${package}" digest)
  string(APPEND stale_sums "${digest}  ${package}\n")
endforeach()
file(WRITE "${WORK_DIR}/SHA256SUMS" "${stale_sums}")
run_tool("${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" -C "${CONFIG}" -B "${WORK_DIR}")
if(WIN32_TARGET)
  run_tool("${CPACK}" -D KESTRANE_DEBUG_ARCHIVE=ON --config "${BUILD_DIR}/CPackConfig.cmake" -C "${CONFIG}" -B "${WORK_DIR}")
endif()

if(NOT EXISTS "${WORK_DIR}/SHA256SUMS")
  message(FATAL_ERROR "cpack wrote no SHA256SUMS beside the packages in ${WORK_DIR}")
endif()
foreach(package IN LISTS stale)
  if(EXISTS "${WORK_DIR}/${package}")
    message(SEND_ERROR "${package}, of an earlier build's version, is still beside this build's packages")
  endif()
endforeach()
file(STRINGS "${WORK_DIR}/SHA256SUMS" lines)
list(TRANSFORM lines REPLACE "^[0-9a-f]+  " "")
file(GLOB packages LIST_DIRECTORIES false RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
list(REMOVE_ITEM packages SHA256SUMS)
foreach(package IN LISTS packages)
  if(NOT package IN_LIST lines)
    message(SEND_ERROR "SHA256SUMS does not list ${package}")
  endif()
endforeach()
execute_process(COMMAND sha256sum --check --strict SHA256SUMS WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(SEND_ERROR "sha256sum --check rejects SHA256SUMS:\n${output}")
endif()
message(STATUS "SHA256SUMS:\n${output}")
