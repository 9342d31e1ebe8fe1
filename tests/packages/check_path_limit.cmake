# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# How long a path the program of the unpacked tree TREE may have: glibc's
# loader expands $ORIGIN in the program's run path to the program's folder,
# and the library's path so made, <folder>/<rest of the run path>/<SONAME>,
# must be shorter than PATH_MAX (4096 bytes). Works out the longest program
# path from the program's run path and its library's name (READELF), and
# fails unless a copy of the program and its library in WORK_DIR, at a path
# of exactly that length, runs, printing the output that the build gives in
# the file OUTPUT, and one a byte longer does not find its library; and,
# given README, unless README gives that length.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

set(program "bin/Nurvask")
tool_output(dynamic "${READELF}" --dynamic "${TREE}/${program}")
if(NOT dynamic MATCHES "\\(RUNPATH\\) +Library runpath: \\[\\$ORIGIN(/[^]:]*)\\]")
  message(FATAL_ERROR "${TREE}/${program} has no one run path relative to \$ORIGIN:\n${dynamic}")
endif()
set(rest "${CMAKE_MATCH_1}")
if(NOT dynamic MATCHES "Shared library: \\[(libKestrane\\.so\\.[0-9]+)\\]")
  message(FATAL_ERROR "${TREE}/${program} does not load libKestrane:\n${dynamic}")
endif()
set(soname "${CMAKE_MATCH_1}")
cmake_path(GET program PARENT_PATH program_dir)
set(library_dir "${program_dir}${rest}")
cmake_path(NORMAL_PATH library_dir)
string(LENGTH "${rest}/${soname}" library_part)
string(LENGTH "/bin/Nurvask" folder_part)
string(LENGTH "/Nurvask" name_part)
math(EXPR longest "4095 - ${library_part} + ${name_part}")
message(STATUS "The library's path is the program's folder, then ${rest}/${soname}: "
  "the program's path may be at most ${longest} bytes long")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(REAL_PATH "${WORK_DIR}" base)  # as the loader sees it, through /proc/self/exe
file(REAL_PATH "${TREE}/${library_dir}/${soname}" library)

# Runs a copy of the program whose path has `length` bytes; sets `result`,
# `output` and `errors`.
function(run_copy_at length)
  math(EXPR folder_length "${length} - ${folder_part}")
  set(folder "${base}/${length}")
  string(LENGTH "${folder}" size)
  while(size LESS folder_length)
    # A component of at most 200 bytes, never leaving room for less than another.
    math(EXPR room "${folder_length} - ${size} - 1")
    if(room GREATER 200)
      math(EXPR left "${room} - 200")
      set(room 200)
      if(left EQUAL 1)
        set(room 100)
      endif()
    endif()
    string(REPEAT "d" ${room} component)
    string(APPEND folder "/${component}")
    string(LENGTH "${folder}" size)
  endwhile()
  file(MAKE_DIRECTORY "${folder}/bin" "${folder}/${library_dir}")
  file(COPY_FILE "${TREE}/${program}" "${folder}/${program}")
  file(COPY_FILE "${library}" "${folder}/${library_dir}/${soname}")
  string(LENGTH "${folder}/${program}" size)
  if(NOT size EQUAL length)
    message(FATAL_ERROR "made a path of ${size} bytes, not ${length}")
  endif()
  execute_process(COMMAND "${folder}/${program}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(REPLACE "${folder}" "<the folder>" errors "${errors}")  # (which fills lines)
  file(REMOVE_RECURSE "${base}/${length}")
  set(result "${result}" PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
  set(errors "${errors}" PARENT_SCOPE)
endfunction()

unset(ENV{LD_LIBRARY_PATH})
file(READ "${OUTPUT}" expected)
run_copy_at(${longest})
if(NOT result EQUAL 0 OR NOT output STREQUAL expected)
  message(SEND_ERROR "The program at a path of ${longest} bytes ended with ${result}, printing:\n${output}${errors}")
endif()
math(EXPR too_long "${longest} + 1")
run_copy_at(${too_long})
literal_pattern("${soname}" soname_pattern)
if(result EQUAL 0 OR NOT errors MATCHES "${soname_pattern}: cannot open shared object file")
  message(SEND_ERROR "The program at a path of ${too_long} bytes did not fail to find its library "
    "(${result}):\n${output}${errors}")
endif()

if(README)
  file(READ "${README}" readme)
  string(REGEX REPLACE "[ \n]+" " " readme "${readme}")
  if(NOT readme MATCHES "the program's own path may be at most ([0-9]+) bytes long")
    message(SEND_ERROR "${README} does not give the longest path of the program")
  elseif(NOT CMAKE_MATCH_1 EQUAL longest)
    message(SEND_ERROR "${README} gives ${CMAKE_MATCH_1} bytes as the program's longest path, not ${longest}")
  endif()
endif()
