# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Makes the source package DESTINATION/Kestrane-VERSION-source.tar.gz of the
# commit checked out in the clone SOURCE_DIR (HEAD, not work in progress):
# git archive of the files that git tracks, and source-package.cmake, which
# records what a build of them outside git would otherwise ask git for
# (reproducible.cmake, and the release checks). The same commit always gives
# the same bytes.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DCOMMITS_SINCE_RELEASE=... -DDESTINATION=...
#     -P cmake/make-source-package.cmake
# (VERSION and COMMITS_SINCE_RELEASE as version.cmake gives them)
# (the kestrane_source_package target runs it).
function(git out)
  execute_process(COMMAND git ${ARGN} WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "A source package is made from a git clone; git ${ARGN} failed (${result}): ${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

git(top rev-parse --show-toplevel)
file(REAL_PATH "${top}" top)
file(REAL_PATH "${SOURCE_DIR}" source_dir)
if(NOT top STREQUAL source_dir)
  message(FATAL_ERROR "${SOURCE_DIR} is not the top of a git clone of its own (that is ${top})")
endif()
git(commit log -1 --format=%H)
git(date log -1 --format=%ct)
git(files ls-tree -r --name-only HEAD)
string(REPLACE "\n" ";" files "${files}")

set(name "Kestrane-${VERSION}-source")
set(record "# What this source package took from git: the version, the commit,
# the commits since the release (version.cmake), the time of the commit,
# which stands for SOURCE_DATE_EPOCH in a build outside git, and the files
# that git tracked.
set(kestrane_source_version \"${VERSION}\")
set(kestrane_source_commit \"${commit}\")
set(kestrane_source_commits_since_release \"${COMMITS_SINCE_RELEASE}\")
set(kestrane_source_date_epoch \"${date}\")
set(kestrane_source_files\n")
foreach(file IN LISTS files)
  string(APPEND record "  \"${file}\"\n")
endforeach()
string(APPEND record ")\n")

file(MAKE_DIRECTORY "${DESTINATION}")
# (Modes and compression fixed, whatever the clone's configuration.)
git(unused -c tar.umask=022 -c "tar.tar.gz.command=gzip -cn" archive --format=tar.gz --prefix=${name}/
  "--add-virtual-file=${name}/source-package.cmake:${record}"
  --output "${DESTINATION}/${name}.tar.gz" HEAD)
message(STATUS "Made ${DESTINATION}/${name}.tar.gz")
