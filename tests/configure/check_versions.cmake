# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Makes a git repository in WORK_DIR of the sources of SOURCE_DIR (the files
# that git tracks there, or that its source-package.cmake lists) and walks it
# through a release: configured (generator GENERATOR, compiler CXX_COMPILER)
# after each step, the version that kestrane.pc gives must be
#   the first commit, which brings project()'s version in    that version
#   a commit after it                                         <version>+git1.<commit>
#   the next, which changes project()'s version to the next   that version
#   one after that                                            <next>+git1.<commit>
# and each must sort after the one before it, and a development version
# before the next release, in dpkg's order. A release after that must leave
# the minimum versions of the Debian symbols file as they were.
# (Linux only: the symbols file is the Debian packages'.)
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(repo "${WORK_DIR}/repository")
copy_sources("${SOURCE_DIR}" "${FROM_GIT}" "${repo}")
run_tool(git -C "${repo}" init --quiet)
set(git git -C "${repo}" -c user.name=Someone -c user.email=someone@example.org)

# Commits everything as `message`, configures, and sets `out` to the version
# that kestrane.pc gives and `commit` to the commit's hash.
function(commit_and_configure message out commit)
  run_tool(${git} add --all)
  run_tool(${git} commit --quiet --allow-empty -m "${message}")
  tool_output(hash ${git} rev-parse HEAD)
  string(STRIP "${hash}" hash)
  unset(ENV{SOURCE_DATE_EPOCH})
  run_tool("${CMAKE_COMMAND}" -S "${repo}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DBUILD_TESTING=OFF)
  file(STRINGS "${WORK_DIR}/build/kestrane.pc" version REGEX "^Version: ")
  string(REGEX REPLACE "^Version: " "" version "${version}")
  set(${out} "${version}" PARENT_SCOPE)
  set(${commit} "${hash}" PARENT_SCOPE)
endfunction()

# Fails unless `version` is `expected` (a regular expression).
function(expect_version step version expected)
  if(NOT version MATCHES "^${expected}$")
    message(SEND_ERROR "${step}: the version is \"${version}\", not one of \"${expected}\"")
  endif()
endfunction()

file(READ "${repo}/CMakeLists.txt" lists)
if(NOT lists MATCHES "\n  VERSION ([0-9]+)\\.([0-9]+)\\.([0-9]+)\n")
  message(FATAL_ERROR "CMakeLists.txt has no project() VERSION line")
endif()
set(major "${CMAKE_MATCH_1}")
set(release "${major}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
math(EXPR minor "${CMAKE_MATCH_2} + 1")
set(next "${major}.${minor}.0")
literal_pattern("${release}" release_pattern)
literal_pattern("${next}" next_pattern)

commit_and_configure("Release ${release}" first unused)
expect_version("The release" "${first}" "${release_pattern}")
file(APPEND "${repo}/README.md" "A change.\n")
commit_and_configure("A change" second commit)
string(SUBSTRING "${commit}" 0 12 short)
expect_version("The commit after the release" "${second}" "${release_pattern}\\+git1\\.${short}")
string(REPLACE "\n  VERSION ${release}\n" "\n  VERSION ${next}\n" lists "${lists}")
file(WRITE "${repo}/CMakeLists.txt" "${lists}")
commit_and_configure("Release ${next}" third unused)
expect_version("The next release" "${third}" "${next_pattern}")
file(STRINGS "${WORK_DIR}/build/debian/symbols" symbols_of_next REGEX "^ ")
file(APPEND "${repo}/README.md" "Another change.\n")
commit_and_configure("Another change" fourth commit)
string(SUBSTRING "${commit}" 0 12 short)
expect_version("The commit after the next release" "${fourth}" "${next_pattern}\\+git1\\.${short}")
math(EXPR minor "${minor} + 1")
string(REPLACE "\n  VERSION ${next}\n" "\n  VERSION ${major}.${minor}.0\n" lists "${lists}")
file(WRITE "${repo}/CMakeLists.txt" "${lists}")
commit_and_configure("Release ${major}.${minor}.0" unused unused)
file(STRINGS "${WORK_DIR}/build/debian/symbols" symbols_of_later REGEX "^ ")
if(NOT symbols_of_later STREQUAL symbols_of_next)
  message(SEND_ERROR "A release raised the symbols' minimum versions: ${symbols_of_next} became ${symbols_of_later}")
endif()

foreach(pair IN ITEMS "${first}|${second}" "${second}|${third}" "${third}|${fourth}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 earlier)
  list(GET pair 1 later)
  execute_process(COMMAND dpkg --compare-versions "${earlier}" lt "${later}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "dpkg does not sort ${earlier} before ${later}")
  endif()
endforeach()
