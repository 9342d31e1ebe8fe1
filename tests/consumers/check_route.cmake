# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the outside project CONSUMER_DIR against the installed Kestrane in
# TREE (its libraries in TREE/LIBDIR) by ROUTE, in WORK_DIR, runs it, and fails
# unless it prints "42 0":
#   cmake                     find_package(Kestrane) with CMAKE_PREFIX_PATH=TREE; on
#                             Windows the program copies the DLLs that it needs
#                             beside itself with README.md's snippet (README), and
#                             runs with nothing else on its DLL search path
#   cmake-plain-toolchain     the same with Kestrane_DIR, as README.txt says, and a
#                             plain MinGW-w64 toolchain file of the consumer's own,
#                             which finds packages in its sysroot only (Windows)
#   pkg-config                the compiler driven by pkg-config --cflags --libs kestrane,
#                             from a copy of TREE in a folder whose path has a space and
#                             a non-ASCII letter, in the shell form that the READMEs give
#   pkg-config-static-runtime the same, with the C++ runtime linked statically (and
#                             libgcc, but on 32-bit Windows)
#   clang                     clang++ as a MinGW-w64 compiler (CLANG, for the target of
#                             CXX_COMPILER), with the headers, libraries and start-up
#                             files of that GCC's libstdc++, unoptimised and optimised
#                             (Windows)
#   win32-thread-model        the MinGW-w64 g++ of the win32 thread model, WIN32_THREADS_COMPILER,
#                             run with its own runtime DLLs and with the tree's (Windows)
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
# README.md's snippet that copies the DLLs that the CMake project's program
# needs beside it, as the README gives it.
if(ROUTE MATCHES "^cmake" AND WIN32_TARGET)
  file(READ "${README}" readme)
  if(NOT readme MATCHES "\n<!-- the Windows DLL copy -->\n```cmake\n(([^`][^\n]*)?\n)*```\n")
    message(FATAL_ERROR "${README} has no CMake snippet after \"<!-- the Windows DLL copy -->\"")
  endif()
  string(REGEX REPLACE "^\n[^\n]*\n[^\n]*\n" "" snippet "${CMAKE_MATCH_0}")
  string(REGEX REPLACE "```\n$" "" snippet "${snippet}")
  file(WRITE "${WORK_DIR}/dll-copy.cmake" "${snippet}")
endif()

if(ROUTE STREQUAL "cmake")
  run_tool("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    "-DCMAKE_BUILD_TYPE=${CONFIG}" "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}"
    "-DCMAKE_PREFIX_PATH=${TREE}" "-DDLL_COPY=${WORK_DIR}/dll-copy.cmake")
  run_tool("${CMAKE_COMMAND}" --build "${build}")
  if(WIN32_TARGET AND NOT EXISTS "${build}/Kestrane.dll")
    message(FATAL_ERROR "the consumer's build did not put Kestrane.dll beside it")
  endif()
  # On Linux the program finds the library through its build's run path; on
  # Windows every DLL that it needs beside it.
  expect_run("${consumer}" "42 0\n" "" "")
elseif(ROUTE STREQUAL "cmake-plain-toolchain")
  execute_process(COMMAND "${CXX_COMPILER}" -dumpmachine
    OUTPUT_VARIABLE target OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(toolchain "${WORK_DIR}/mingw.cmake")
  file(WRITE "${toolchain}" "set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_CXX_COMPILER \"${CXX_COMPILER}\")
set(CMAKE_FIND_ROOT_PATH /usr/${target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
")
  run_tool("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_BUILD_TYPE=${CONFIG}" "-DCMAKE_TOOLCHAIN_FILE=${toolchain}"
    "-DKestrane_DIR=${TREE}/${LIBDIR}/cmake/Kestrane" "-DDLL_COPY=${WORK_DIR}/dll-copy.cmake")
  run_tool("${CMAKE_COMMAND}" --build "${build}")
  expect_run("${consumer}" "42 0\n" "" "")
elseif(ROUTE MATCHES "^pkg-config")
  # A user's download folder may be "C:\Users\Jane Doe\Downloads". Only the
  # tree's pkg-config files, none of the build machine's.
  set(elsewhere "${WORK_DIR}/Kestrane é")
  file(COPY "${TREE}/" DESTINATION "${elsewhere}")
  set(ENV{PKG_CONFIG_LIBDIR} "${elsewhere}/${LIBDIR}/pkgconfig")
  set(compile_flags "${CXX_FLAGS}")
  if(ROUTE STREQUAL "pkg-config-static-runtime")
    string(APPEND compile_flags " -static-libstdc++")
    # And libgcc, but not beside a libgcc_s_dw2-1.dll (32-bit Windows), which
    # Kestrane.dll loads: the program's start-up code registers its unwind
    # tables with that DLL, where its own static unwinder never looks, so that
    # none of its exceptions is caught.
    if(NOT EXISTS "${TREE}/bin/libgcc_s_dw2-1.dll")
      string(APPEND compile_flags " -static-libgcc")
    endif()
  endif()
  file(MAKE_DIRECTORY "${build}")
  # pkg-config writes the space as "\ ", which the shell undoes only when it
  # reads pkg-config's output again, as eval has it do.
  set(ENV{CXX} "${CXX_COMPILER}")
  set(ENV{FLAGS} "${compile_flags}")
  set(ENV{SOURCE} "${CONSUMER_DIR}/main.cpp")
  set(ENV{OUTPUT} "${consumer}")
  run_tool(sh -c [[eval "\"$CXX\" $FLAGS -std=c++17 \"$SOURCE\" $(pkg-config --cflags --libs kestrane) -o \"$OUTPUT\""]])
  # The library from the tree's folders, as a user sets PATH or LD_LIBRARY_PATH.
  expect_run("${consumer}" "42 0\n" "${TREE}/bin;${RUNTIME_DIRS}" "${TREE}/${LIBDIR}")
elseif(ROUTE STREQUAL "clang")
  execute_process(COMMAND "${CXX_COMPILER}" -dumpmachine
    OUTPUT_VARIABLE target OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${CXX_COMPILER}" -print-libgcc-file-name
    OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  cmake_path(GET libgcc PARENT_PATH gcc_dir)
  file(MAKE_DIRECTORY "${build}")
  # clang finds MinGW-w64's C headers and libraries, but not Debian's GCC's
  # libstdc++, which is in that GCC's own folder, nor its crtbegin.o (-B),
  # which registers the 32-bit code's unwind tables with libgcc_s_dw2-1.dll:
  # MinGW-w64's own crtbegin.o leaves every exception uncaught. Unoptimised
  # and optimised, as the consumer throws and catches.
  foreach(optimisation IN ITEMS -O0 -O2)
    set(program "${build}/consumer${optimisation}${EXECUTABLE_SUFFIX}")
    run_tool("${CLANG}" "--target=${target}" ${optimisation} -std=c++17 -B "${gcc_dir}"
      -isystem "${gcc_dir}/include/c++" -isystem "${gcc_dir}/include/c++/${target}" "-I${TREE}/include"
      "${CONSUMER_DIR}/main.cpp" "-L${gcc_dir}" "-L${TREE}/${LIBDIR}" -lKestrane -o "${program}")
    expect_run("${program}" "42 0\n" "${TREE}/bin;${RUNTIME_DIRS}" "")
  endforeach()
elseif(ROUTE STREQUAL "win32-thread-model")
  execute_process(COMMAND "${WIN32_THREADS_COMPILER}" -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE own_runtime OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  cmake_path(GET own_runtime PARENT_PATH own_runtime_dir)
  file(MAKE_DIRECTORY "${build}")
  run_tool("${WIN32_THREADS_COMPILER}" -std=c++17 "-I${TREE}/include" "${CONSUMER_DIR}/main.cpp"
    "-L${TREE}/${LIBDIR}" -lKestrane -o "${consumer}")
  file(COPY "${TREE}/bin/Kestrane.dll" DESTINATION "${build}")
  # With the runtime DLLs of its own toolchain beside it, as README.txt says,
  # and with those of the tree, which the library was built with.
  expect_run("${consumer}" "42 0\n" "${own_runtime_dir}" "")
  expect_run("${consumer}" "42 0\n" "${TREE}/bin" "")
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
