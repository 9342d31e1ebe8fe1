# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds and installs the project in SOURCE_DIR, in WORK_DIR, with the
# install folders that other distributions give as absolute paths, once for
# each case below, and fails unless every file lands in its folder, and the
# outside project CONSUMER_DIR builds against the installed tree and runs, by
# find_package and by pkg-config. (Never into the system's own folders.) The builds use GENERATOR and CXX_COMPILER with CXX_FLAGS.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# name | prefix | library folder | header folder; all in a folder whose path
# holds a space, parentheses and a letter that is not ASCII, as a user's may.
set(w "${WORK_DIR}/Kestrane (copie) é")
set(cases
  # Nix: each folder absolute, the headers in another output than the library.
  "HeadersOutsideThePrefix|${w}/out|${w}/out/lib|${w}/dev/include"
  # An RPM spec's %{_libdir}, with its prefix.
  "LibdirUnderThePrefix|${w}/usr|${w}/usr/lib64|include")

file(REMOVE_RECURSE "${WORK_DIR}")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 prefix)
  list(GET fields 2 libdir)
  list(GET fields 3 includedir)
  cmake_path(ABSOLUTE_PATH includedir BASE_DIRECTORY "${prefix}")
  set(build "${WORK_DIR}/${name}")
  run_tool("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DBUILD_TESTING=OFF
    "-DCMAKE_INSTALL_PREFIX=${prefix}" "-DCMAKE_INSTALL_LIBDIR:PATH=${libdir}"
    "-DCMAKE_INSTALL_INCLUDEDIR:PATH=${includedir}")
  run_tool("${CMAKE_COMMAND}" --build "${build}")
  run_tool("${CMAKE_COMMAND}" --install "${build}")
  foreach(file IN ITEMS "${libdir}/libKestrane.so" "${libdir}/pkgconfig/kestrane.pc"
                        "${libdir}/cmake/Kestrane/KestraneConfig.cmake" "${includedir}/kestrane/kestrane.h")
    if(NOT EXISTS "${file}")
      message(SEND_ERROR "${name}: ${file} is not installed")
    endif()
  endforeach()

  set(ENV{PKG_CONFIG_LIBDIR} "${libdir}/pkgconfig")
  foreach(variable IN ITEMS libdir includedir)
    # (Escaped, each blank with a backslash, as in the flags.)
    tool_output(found pkg-config --variable=${variable} kestrane)
    separate_arguments(found UNIX_COMMAND "${found}")
    cmake_path(NORMAL_PATH found)
    if(NOT found STREQUAL "${${variable}}")
      message(SEND_ERROR "${name}: kestrane.pc gives the ${variable} ${found}, not ${${variable}}")
    endif()
  endforeach()

  set(consumer "${WORK_DIR}/${name}-consumer")
  run_tool("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${consumer}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DKestrane_DIR=${libdir}/cmake/Kestrane")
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
endforeach()
