# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Packs the build tree BUILD_DIR with CPACK into WORK_DIR and fails unless the
# archive holds each of the files CONTENTS (paths inside the installed tree).
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" -C "${CONFIG}" -B "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()

file(GLOB archive "${WORK_DIR}/*.zip" "${WORK_DIR}/*.tar.gz")
list(LENGTH archive count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one archive in ${WORK_DIR}, found: ${archive}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${archive}" OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot list ${archive}")
endif()
foreach(file IN LISTS CONTENTS)
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${file}")
  if(NOT listing MATCHES "(^|\n)[^/\n]+/${pattern}\n")
    message(SEND_ERROR "${archive} does not hold ${file}:\n${listing}")
  endif()
endforeach()
