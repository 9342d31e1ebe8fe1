# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Configures the project in SOURCE_DIR (generator GENERATOR, compiler
# CXX_COMPILER) in WORK_DIR once for each case below whose name starts with
# GROUP, and fails unless configure succeeds or fails as the case expects,
# says what it expects, leaves the cache variables as it expects, and, where
# it succeeds, has the tests that it expects: some, or none.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

set(cross "-DCMAKE_SYSTEM_NAME=Linux,-DCMAKE_SYSTEM_PROCESSOR=i686,-DCMAKE_CXX_COMPILER=i686-linux-gnu-g++,\
-DCMAKE_INSTALL_PREFIX=/usr,-DBUILD_TESTING=OFF")
set(no_gtest "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON,-DKESTRANE_GTEST_SOURCE_DIR=${WORK_DIR}/no-googletest")
# name | configure arguments (comma-separated) | PASS or FAIL | what configure says | cache
# variables it must set (NAME=VALUE, comma-separated) | tests: none, or nothing said
set(cases
  "GoogleTestMissing|${no_gtest}|PASS|Left out the tests, for want of GoogleTest: the Debian package libgtest-dev||none"
  "GoogleTestMissingWithAllChecks|${no_gtest},-DKESTRANE_ALL_CHECKS=ON|FAIL|BUILD_TESTING=OFF builds none||"
  # As debhelper passes it to a cross build, untyped.
  "LibdirCrossGivenUntyped|${cross},-DCMAKE_INSTALL_LIBDIR=lib/i386-linux-gnu|PASS||CMAKE_INSTALL_LIBDIR=lib/i386-linux-gnu|"
  "LibdirCrossGivenTyped|${cross},-DCMAKE_INSTALL_LIBDIR:PATH=lib32|PASS||CMAKE_INSTALL_LIBDIR=lib32|"
  "LibdirCrossDefault|${cross}|PASS||CMAKE_INSTALL_LIBDIR=lib/i386-linux-gnu|")

file(REMOVE_RECURSE "${WORK_DIR}")
set(ran FALSE)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  if(NOT name MATCHES "^${GROUP}")
    continue()
  endif()
  set(ran TRUE)
  list(GET fields 1 arguments)
  string(REPLACE "," ";" arguments "${arguments}")
  list(GET fields 2 outcome)
  list(GET fields 3 said)
  list(GET fields 4 variables)
  string(REPLACE "," ";" variables "${variables}")
  list(GET fields 5 tests)
  set(build "${WORK_DIR}/${name}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
      "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" ${arguments}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # (Line breaks as the message's, not the terminal's.)
  string(REGEX REPLACE "\n +" " " output_joined "${output}")
  if(outcome STREQUAL "PASS" AND NOT result EQUAL 0)
    message(SEND_ERROR "${name}: configure failed (${result}):\n${output}")
    continue()
  elseif(outcome STREQUAL "FAIL" AND result EQUAL 0)
    message(SEND_ERROR "${name}: configure succeeded, where it must fail:\n${output}")
    continue()
  endif()
  if(NOT said STREQUAL "")
    literal_pattern("${said}" pattern)
    expect("${output_joined}" "${pattern}" "${name}: configure does not say \"${said}\":\n${output}")
  endif()
  foreach(variable IN LISTS variables)
    string(REGEX MATCH "^([^=]+)=(.*)$" unused "${variable}")
    set(value "${CMAKE_MATCH_2}")
    load_cache("${build}" READ_WITH_PREFIX cached_ "${CMAKE_MATCH_1}")
    if(NOT cached_${CMAKE_MATCH_1} STREQUAL value)
      message(SEND_ERROR "${name}: ${CMAKE_MATCH_1} is \"${cached_${CMAKE_MATCH_1}}\", not \"${value}\"")
    endif()
  endforeach()
  if(tests STREQUAL "none")
    tool_output(listing "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" --show-only=json-v1)
    string(JSON count LENGTH "${listing}" tests)
    if(NOT count EQUAL 0)
      message(SEND_ERROR "${name}: the build has ${count} tests, where it must have none")
    endif()
  endif()
endforeach()
if(NOT ran)
  message(FATAL_ERROR "no case starts with ${GROUP}")
endif()
