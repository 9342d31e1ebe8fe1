# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the outside project CONSUMER_DIR against the installed Kestrane in
# TREE (its libraries in TREE/LIBDIR) by ROUTE, in WORK_DIR, runs it, and fails
# unless it prints "42 0":
#   cmake                     find_package(Kestrane) with CMAKE_PREFIX_PATH=TREE
#   pkg-config                the compiler driven by pkg-config --cflags --libs kestrane
#   pkg-config-static-runtime the same, with the C++ runtime linked statically
#   meson-pkg-config          Meson's dependency('kestrane')
#   meson-cmake               Meson's dependency('Kestrane', method: 'cmake')
# The build uses CXX_COMPILER with CXX_FLAGS (and, for a cross build,
# TOOLCHAIN_FILE); programs run under EMULATOR. For Windows (WIN32_TARGET), a
# program finds the C++ runtime DLLs of its own toolchain in RUNTIME_DIRS.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# Runs `program` with the DLLs of `dll_dirs` (Windows) or the libraries of
# `library_dirs` (elsewhere) on the search path, and checks what it prints.
# (Output read this way has a Windows "\r\n" as "\n".)
function(expect_run program expected dll_dirs library_dirs)
  if(WIN32_TARGET)
    list(TRANSFORM dll_dirs PREPEND "Z:")  # Wine's drive for the whole file system
    string(REPLACE "/" "\\" dll_dirs "${dll_dirs}")
    set(ENV{WINEPATH} "${dll_dirs}")
  else()
    string(REPLACE ";" ":" library_dirs "${library_dirs}")
    set(ENV{LD_LIBRARY_PATH} "${library_dirs}")
  endif()
  tool_output(output ${EMULATOR} "${program}")
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "${program} printed \"${output}\", not \"${expected}\"")
  endif()
endfunction()

set(build "${WORK_DIR}/build")
file(REMOVE_RECURSE "${WORK_DIR}")
set(consumer "${build}/consumer${EXECUTABLE_SUFFIX}")

if(ROUTE STREQUAL "cmake")
  run_tool("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_BUILD_TYPE=${CONFIG}" "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}"
    "-DCMAKE_PREFIX_PATH=${TREE}")
  run_tool("${CMAKE_COMMAND}" --build "${build}")
  if(WIN32_TARGET AND NOT EXISTS "${build}/Kestrane.dll")
    message(FATAL_ERROR "the consumer's build did not put Kestrane.dll beside it")
  endif()
  # On Linux the program finds the library through its build's run path.
  expect_run("${consumer}" "42 0\n" "${RUNTIME_DIRS}" "")
elseif(ROUTE MATCHES "^pkg-config")
  # Only the tree's pkg-config files, none of the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} "${TREE}/${LIBDIR}/pkgconfig")
  tool_output(flags pkg-config --cflags --libs kestrane)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(compile_flags UNIX_COMMAND "${CXX_FLAGS}")
  if(ROUTE STREQUAL "pkg-config-static-runtime")
    list(APPEND compile_flags -static-libstdc++ -static-libgcc)
  endif()
  file(MAKE_DIRECTORY "${build}")
  run_tool("${CXX_COMPILER}" ${compile_flags} -std=c++17 "${CONSUMER_DIR}/main.cpp" ${flags} -o "${consumer}")
  # The library from the tree's folders, as a user sets PATH or LD_LIBRARY_PATH.
  expect_run("${consumer}" "42 0\n" "${TREE}/bin;${RUNTIME_DIRS}" "${TREE}/${LIBDIR}")
elseif(ROUTE MATCHES "^meson-(.+)")
  set(ENV{CXXFLAGS} "${CXX_FLAGS}")
  set(ENV{LDFLAGS} "${CXX_FLAGS}")
  run_tool(meson setup "${build}" "${CONSUMER_DIR}" -Dlookup=${CMAKE_MATCH_1}
    "-Dpkg_config_path=${TREE}/${LIBDIR}/pkgconfig" "-Dcmake_prefix_path=${TREE}")
  run_tool(meson compile -C "${build}")
  expect_run("${consumer}" "42 0\n" "" "${TREE}/${LIBDIR}")
else()
  message(FATAL_ERROR "unknown route ${ROUTE}")
endif()
