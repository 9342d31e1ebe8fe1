# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Installs the build tree BUILD_DIR into WORK_DIR, builds the consumer project
# CONSUMER_DIR against it, then moves the installed tree and runs its program
# with no library path set. For a cross build, TOOLCHAIN_FILE builds the
# consumer and EMULATOR runs the programs; WIN32_TARGET says that they are
# Windows programs.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${output}${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

set(staged "${WORK_DIR}/staged")
set(moved "${WORK_DIR}/moved elsewhere")
file(REMOVE_RECURSE "${WORK_DIR}")

run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${staged}")

if(TOOLCHAIN_FILE)
  # A cross toolchain confines the package search to the target's root.
  set(package_location "-DKestrane_DIR=${staged}/lib/cmake/Kestrane")
else()
  set(package_location "-DCMAKE_PREFIX_PATH=${staged}")
endif()
run("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK_DIR}/consumer"
  -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}" "${package_location}")
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/consumer" --config "${CONFIG}")
set(consumer "${WORK_DIR}/consumer/consumer${EXECUTABLE_SUFFIX}")
if(WIN32_TARGET)
  # Windows finds DLLs beside the program, so the program goes beside them.
  file(COPY "${consumer}" DESTINATION "${staged}/bin")
  set(consumer "${staged}/bin/consumer${EXECUTABLE_SUFFIX}")
endif()
run(${EMULATOR} "${consumer}")
if(NOT output STREQUAL "42 0\n")
  message(FATAL_ERROR "the consumer printed \"${output}\"")
endif()

file(REMOVE "${consumer}")
file(RENAME "${staged}" "${moved}")
run("${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH ${EMULATOR} "${moved}/bin/Nurvask${EXECUTABLE_SUFFIX}")
# (Output read this way has a Windows "\r\n" as "\n".)
if(NOT output STREQUAL "Converted number is:-12\nData integrity is compromised\n")
  message(FATAL_ERROR "the moved program printed \"${output}\"")
endif()
