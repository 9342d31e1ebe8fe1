# SPDX-License-Identifier: MIT
# A build without -g leaves nothing in its binaries that tells how they were
# compiled or what types their functions take, which some checks read. This
# builds, once per check, a copy of the project SOURCE_DIR in WORK_DIR with
# the build's own compiler (CXX_COMPILER, GENERATOR, TOOLCHAIN_FILE) and flags
# (CXX_FLAGS) and -g, and sets `out` to the copy's file of the same name as
# `file` (a deliverable), failing if the copy has no debug information either.
function(debug_copy_of file out)
  if(NOT EXISTS "${WORK_DIR}/copy-built")
    file(REMOVE_RECURSE "${WORK_DIR}")
    set(toolchain "")
    if(TOOLCHAIN_FILE)
      set(toolchain "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}")
    endif()
    run_tool("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}" ${toolchain}
      "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS} -g" -DCMAKE_BUILD_TYPE=
      -DBUILD_TESTING=OFF)
    run_tool("${CMAKE_COMMAND}" --build "${WORK_DIR}" --target Kestrane Nurvask)
    file(TOUCH "${WORK_DIR}/copy-built")
  endif()
  cmake_path(GET file FILENAME name)
  file(GLOB_RECURSE copies LIST_DIRECTORIES false "${WORK_DIR}/*/${name}")
  list(FILTER copies EXCLUDE REGEX "/CMakeFiles/")
  list(LENGTH copies count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the copy with debug information in ${WORK_DIR} has not one ${name} but: ${copies}")
  endif()
  set(${out} "${copies}" PARENT_SCOPE)
endfunction()
