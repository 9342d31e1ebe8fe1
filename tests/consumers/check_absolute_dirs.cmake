# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds and installs the project in SOURCE_DIR, in WORK_DIR, with the
# install folders that other distributions give as absolute paths, once for
# each case below, and fails unless every file lands in its folder, and
# (where the case installs without DESTDIR) the outside project CONSUMER_DIR
# builds against the installed tree and runs, by find_package and by
# pkg-config. The builds use GENERATOR and CXX_COMPILER with CXX_FLAGS.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# name | prefix | library folder | header folder | DESTDIR ("-" for none)
set(w "${WORK_DIR}")
set(cases
  # Nix: each folder absolute, the headers in another output than the library.
  "HeadersOutsideThePrefix|${w}/out|${w}/out/lib|${w}/dev/include|-"
  # An RPM spec's %{_libdir}.
  "LibdirUnderThePrefix|/usr|/usr/lib64|include|${w}/root")

file(REMOVE_RECURSE "${WORK_DIR}")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 prefix)
  list(GET fields 2 libdir)
  list(GET fields 3 includedir)
  list(GET fields 4 destdir)
  cmake_path(ABSOLUTE_PATH includedir BASE_DIRECTORY "${prefix}")
  set(build "${WORK_DIR}/${name}")
  run_tool("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DBUILD_TESTING=OFF
    "-DCMAKE_INSTALL_PREFIX=${prefix}" "-DCMAKE_INSTALL_LIBDIR:PATH=${libdir}"
    "-DCMAKE_INSTALL_INCLUDEDIR:PATH=${includedir}")
  run_tool("${CMAKE_COMMAND}" --build "${build}")
  if(destdir STREQUAL "-")
    set(root "")
    run_tool("${CMAKE_COMMAND}" --install "${build}")
  else()
    set(root "${destdir}")
    run_tool("${CMAKE_COMMAND}" -E env "DESTDIR=${destdir}" "${CMAKE_COMMAND}" --install "${build}")
  endif()
  foreach(file IN ITEMS "${libdir}/libKestrane.so" "${libdir}/pkgconfig/kestrane.pc"
                        "${libdir}/cmake/Kestrane/KestraneConfig.cmake" "${includedir}/kestrane/kestrane.h")
    if(NOT EXISTS "${root}${file}")
      message(SEND_ERROR "${name}: ${root}${file} is not installed")
    endif()
  endforeach()

  set(ENV{PKG_CONFIG_LIBDIR} "${root}${libdir}/pkgconfig")
  # Relative to the file where installed, or, into a system prefix (where the
  # compiler searches the library folder: clang searches /usr/lib64), plain.
  foreach(variable IN ITEMS libdir includedir)
    tool_output(found pkg-config --variable=${variable} kestrane)
    string(STRIP "${found}" found)
    cmake_path(NORMAL_PATH found)
    if(NOT found STREQUAL "${root}${${variable}}" AND NOT found STREQUAL "${${variable}}")
      message(SEND_ERROR "${name}: kestrane.pc gives the ${variable} ${found}, not ${root}${${variable}}")
    endif()
  endforeach()

  if(root STREQUAL "")
    set(consumer "${WORK_DIR}/${name}-consumer")
    run_tool("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer}" -G "${GENERATOR}"
      "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_PREFIX_PATH=${prefix}")
    run_tool("${CMAKE_COMMAND}" --build "${consumer}")
    tool_output(flags pkg-config --cflags --libs kestrane)
    separate_arguments(compile UNIX_COMMAND "${CXX_FLAGS} -std=c++17")
    separate_arguments(flags UNIX_COMMAND "${flags}")
    run_tool("${CXX_COMPILER}" ${compile} "${CONSUMER_DIR}/main.cpp" ${flags} -o "${consumer}/by-pkg-config")
    set(ENV{LD_LIBRARY_PATH} "${libdir}")
    foreach(program IN ITEMS "${consumer}/consumer" "${consumer}/by-pkg-config")
      tool_output(printed "${program}")
      if(NOT printed STREQUAL "42 0\n")
        message(SEND_ERROR "${name}: ${program} printed \"${printed}\", not \"42 0\"")
      endif()
    endforeach()
  endif()
endforeach()
