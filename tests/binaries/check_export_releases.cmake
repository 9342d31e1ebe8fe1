# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless each export of EXPORTS, cmake/exports.cmake's table
# (name|version node|first release), was first shipped as name@node by its
# first release, as the git history of SOURCE_DIR records the releases: a
# first release up to VERSION (project()'s) exported it, and the release
# before that first release did not. A release is the commit that changed
# project()'s version in CMakeLists.txt to it; what it exported is what it
# recorded of its library, library/libKestrane.abi (abidw's record, each
# symbol with its version node), or, in a release from before that record,
# its version script, library/exports.map. A release of VERSION that no
# commit has made yet is the work tree's.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# Sets `out` to the text of `file` at `commit`, or to nothing where it has none.
function(file_at commit file out)
  execute_process(COMMAND git -C "${SOURCE_DIR}" show "${commit}:${file}"
    RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_QUIET)
  if(NOT result EQUAL 0)
    set(text "")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The releases, as the builds find them (cmake/version.cmake): each commit
# whose project() version none of its parents has. WORK_DIR holds what git
# is asked.
set(PROJECT_SOURCE_DIR "${SOURCE_DIR}")
set(PROJECT_BINARY_DIR "${WORK_DIR}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/CMakeFiles")
include("${SOURCE_DIR}/cmake/version.cmake")
kestrane_releases(HEAD found)
set(releases "")
foreach(release IN LISTS found)
  string(REPLACE "|" ";" release "${release}")
  list(GET release 0 version)
  list(GET release 1 commit)
  if(NOT DEFINED release_${version})  # (the newest, where two made it)
    list(APPEND releases ${version})
    set(release_${version} ${commit})
  endif()
endforeach()
list(JOIN releases ", " releases_in_words)
message(STATUS "The releases, newest first: ${releases_in_words}")

# Sets `out` to the exports (name@node, or name@ for no node) that
# `release` shipped, and `where` to where that says so.
function(shipped release out where)
  if(DEFINED release_${release})
    set(commit ${release_${release}})
    file_at(${commit} library/libKestrane.abi record)
    set(from "library/libKestrane.abi of release ${release}, commit ${commit}")
  else()
    file(READ "${SOURCE_DIR}/library/libKestrane.abi" record)
    set(from "library/libKestrane.abi of the work tree, release ${release}'s until it is committed")
  endif()
  set(exports "")
  if(record)
    string(REGEX MATCHALL "<elf-symbol name='[^']*'( version='[^']*')?" symbols "${record}")
    foreach(symbol IN LISTS symbols)
      string(REGEX REPLACE "^<elf-symbol name='([^']*)'( version='([^']*)')?$" "\\1@\\3" symbol "${symbol}")
      list(APPEND exports "${symbol}")
    endforeach()
  else()
    # The version script: its nodes, "NODE { global: names; local: *; };",
    # the node's name left out for none.
    file_at(${commit} library/exports.map script)
    if(NOT script)
      message(FATAL_ERROR "Release ${release}, commit ${commit}, records its exports neither in "
        "library/libKestrane.abi nor in library/exports.map")
    endif()
    set(from "library/exports.map of release ${release}, commit ${commit}")
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" script "${script}")
    string(REPLACE ";" " " script "${script}")  # (which would split the lists)
    string(REGEX MATCHALL "[A-Za-z0-9_.]*[ \t\n]*{[^}]*}" nodes "${script}")
    foreach(node IN LISTS nodes)
      string(REGEX MATCH "^([A-Za-z0-9_.]*)[ \t\n]*{[^}]*global:([^}]*)" unused "${node}")
      set(name "${CMAKE_MATCH_1}")
      string(REGEX REPLACE "local:.*" "" global "${CMAKE_MATCH_2}")
      string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" names "${global}")
      list(TRANSFORM names APPEND "@${name}")
      list(APPEND exports ${names})
    endforeach()
  endif()
  set(${out} "${exports}" PARENT_SCOPE)
  set(${where} "${from}" PARENT_SCOPE)
endfunction()

foreach(export IN LISTS EXPORTS)
  string(REPLACE "|" ";" fields "${export}")
  list(GET fields 0 name)
  list(GET fields 1 node)
  list(GET fields 2 first)
  set(symbol "${name}@${node}")
  set(claim "cmake/exports.cmake gives ${symbol} the first release ${first}")
  if(first VERSION_LESS_EQUAL VERSION)
    if(NOT first IN_LIST releases AND NOT first VERSION_EQUAL VERSION)
      list(JOIN releases ", " releases_in_words)
      message(SEND_ERROR "${claim}, but no commit changed project()'s version to ${first}: "
        "the releases are ${releases_in_words}")
      continue()
    endif()
    shipped(${first} exports where)
    if(NOT symbol IN_LIST exports)
      list(JOIN exports ", " exports)
      message(SEND_ERROR "${claim}, but that release did not export it: ${where} lists ${exports}")
    endif()
  endif()
  set(before "")
  foreach(release IN LISTS releases)
    if(release VERSION_LESS first AND (NOT before OR release VERSION_GREATER before))
      set(before ${release})
    endif()
  endforeach()
  if(before)
    shipped(${before} exports where)
    if(symbol IN_LIST exports)
      message(SEND_ERROR "${claim}, but the release before it, ${before}, exported it already: ${where}")
    endif()
  endif()
endforeach()
