# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the project PARENT_DIR, which builds Kestrane as a part of itself, in
# WORK_DIR, by ROUTE:
#   vendored    add_subdirectory() of a copy in the parent's tree, unpacked
#               from a tarball of git archive's (what a forge's download gives)
#   fetch-url   FetchContent of that tarball, by its URL and hash
#   fetch-git   FetchContent of a git repository, by its URL and a commit
# all made from the sources of SOURCE_DIR: the files that git tracks there
# (FROM_GIT) or that its source-package.cmake lists. Fails unless configure
# gives no warning and says once that Kestrane stays shared (the parent asks
# for static libraries), the parent's program runs, and the parent's tests
# are its own alone. The build uses GENERATOR, CXX_COMPILER with CXX_FLAGS,
# and CONFIG.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
# An upstream repository of the sources, as they are now.
set(upstream "${WORK_DIR}/upstream")
copy_sources("${SOURCE_DIR}" "${FROM_GIT}" "${upstream}")
run_tool(git -C "${upstream}" init --quiet)
run_tool(git -C "${upstream}" add --all)
run_tool(git -C "${upstream}" -c user.name=Upstream -c user.email=upstream@example.org
  commit --quiet -m "Kestrane as it is now")
tool_output(commit git -C "${upstream}" rev-parse HEAD)
string(STRIP "${commit}" commit)
set(tarball "${WORK_DIR}/kestrane.tar.gz")
run_tool(git -C "${upstream}" archive --format=tar.gz --prefix=kestrane/ --output "${tarball}" HEAD)

set(build "${WORK_DIR}/parent")
if(ROUTE STREQUAL "vendored")
  file(ARCHIVE_EXTRACT INPUT "${tarball}" DESTINATION "${WORK_DIR}/third_party")
  set(source "-DKESTRANE_VENDORED=${WORK_DIR}/third_party/kestrane")
elseif(ROUTE STREQUAL "fetch-url")
  file(SHA256 "${tarball}" hash)
  set(source "-DKESTRANE_URL=file://${tarball}" "-DKESTRANE_URL_HASH=SHA256=${hash}")
elseif(ROUTE STREQUAL "fetch-git")
  set(source "-DKESTRANE_GIT=file://${upstream}" "-DKESTRANE_GIT_TAG=${commit}")
else()
  message(FATAL_ERROR "unknown route ${ROUTE}")
endif()

# Each route on its own: neither the time of the builder's nor its packages'.
unset(ENV{SOURCE_DATE_EPOCH})
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${PARENT_DIR}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
    ${source}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the parent's configure failed (${result}):\n${output}${errors}")
endif()
if(errors MATCHES "CMake [A-Za-z ]*Warning[^\n]*")
  message(SEND_ERROR "the parent's configure warns: ${CMAKE_MATCH_0}\n${errors}")
endif()
string(REGEX MATCHALL "Kestrane is always a shared library[^\n]*" said "${output}${errors}")
list(LENGTH said times)
if(NOT times EQUAL 1)
  message(SEND_ERROR "configure said ${times} times that Kestrane stays shared, not once:\n${output}")
endif()
run_tool("${CMAKE_COMMAND}" --build "${build}")
tool_output(printed "${build}/consumer")
if(NOT printed STREQUAL "42 0\n")
  message(SEND_ERROR "the parent's program printed \"${printed}\", not \"42 0\"")
endif()

tool_output(tests "${CMAKE_CTEST_COMMAND}" --test-dir "${build}" --show-only=json-v1)
string(JSON count LENGTH "${tests}" tests)
set(names "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON name GET "${tests}" tests ${index} name)
    list(APPEND names "${name}")
  endforeach()
endif()
if(NOT names STREQUAL "Parent.ConsumerRuns")
  message(SEND_ERROR "the parent's tests are ${names}, not its own Parent.ConsumerRuns alone")
endif()
run_tool("${CMAKE_CTEST_COMMAND}" --test-dir "${build}" --output-on-failure)
