# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless each tag v<version> of the clone SOURCE_DIR is an annotated
# tag of the release of that version: the commit that changes project()'s
# version to it (cmake/version.cmake's reading, which the builds go by). A
# clone without tags passes, and so does a shallow one, which cannot tell.
# WORK_DIR holds what git is asked.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

set(PROJECT_SOURCE_DIR "${SOURCE_DIR}")
set(PROJECT_BINARY_DIR "${WORK_DIR}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/CMakeFiles")
include("${SOURCE_DIR}/cmake/version.cmake")

tool_output(shallow git -C "${SOURCE_DIR}" rev-parse --is-shallow-repository)
if(shallow MATCHES "true")
  message(STATUS "${SOURCE_DIR} is a shallow clone, which may not reach the releases of its tags")
  return()
endif()
tool_output(tags git -C "${SOURCE_DIR}" for-each-ref
  "--format=%(refname:strip=2) %(objecttype) %(*objectname)" "refs/tags/v*")
string(REGEX MATCHALL "[^\n]+" tags "${tags}")
foreach(tag IN LISTS tags)
  string(REPLACE " " ";" tag "${tag}")
  list(GET tag 0 name)
  list(GET tag 1 type)
  string(REGEX REPLACE "^v" "" version "${name}")
  if(NOT type STREQUAL "tag")
    message(SEND_ERROR "${name} is a lightweight tag: a release's tag is annotated (git tag --annotate)")
    continue()
  endif()
  list(GET tag 2 tagged)
  kestrane_release_of("${tagged}" "${version}" release)
  if(release STREQUAL "")
    message(SEND_ERROR "${name} tags ${tagged}, which no commit that changes project()'s version "
      "to ${version} comes before")
  elseif(NOT release STREQUAL tagged)
    message(SEND_ERROR "${name} tags ${tagged}, not the release of ${version}, ${release}")
  else()
    message(STATUS "${name} tags the release of ${version}, ${release}")
  endif()
endforeach()
if(NOT tags)
  message(STATUS "${SOURCE_DIR} has no tags of releases")
endif()
