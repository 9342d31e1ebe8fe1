# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# In a clone SOURCE_DIR (FROM_GIT), makes the source package of its commit in
# WORK_DIR, twice, and fails unless both are the same bytes, and the package
# holds exactly the files that git tracks and source-package.cmake, which
# records the version VERSION, the commit COMMIT and the commits since the
# release COMMITS_SINCE_RELEASE, the time of the commit and that list of files.
# In sources unpacked from the source package (not FROM_GIT), fails unless
# SOURCE_DIR holds every file that its source-package.cmake lists.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

if(NOT FROM_GIT)
  include("${SOURCE_DIR}/source-package.cmake")
  foreach(file IN LISTS kestrane_source_files)
    if(NOT EXISTS "${SOURCE_DIR}/${file}")
      message(SEND_ERROR "${SOURCE_DIR} lacks ${file}, which its source-package.cmake lists")
    endif()
  endforeach()
  return()
endif()

set(name "Kestrane-${VERSION}-source")
set(digests "")
foreach(attempt IN ITEMS first second)
  file(REMOVE_RECURSE "${WORK_DIR}/${attempt}")
  run_tool("${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DVERSION=${VERSION}"
    "-DCOMMITS_SINCE_RELEASE=${COMMITS_SINCE_RELEASE}"
    "-DDESTINATION=${WORK_DIR}/${attempt}" -P "${SOURCE_DIR}/cmake/make-source-package.cmake")
  file(SHA256 "${WORK_DIR}/${attempt}/${name}.tar.gz" digest)
  list(APPEND digests ${digest})
endforeach()
set(archive "${WORK_DIR}/first/${name}.tar.gz")
list(GET digests 0 first)
list(GET digests 1 second)
if(NOT first STREQUAL second)
  message(SEND_ERROR "two source packages of one commit differ: ${digests}")
endif()

tool_output(listing "${CMAKE_COMMAND}" -E tar tf "${archive}")
string(REGEX MATCHALL "[^\n]*[^/\n]\n" packed "${listing}")  # files, not folders
literal_pattern("${name}" name_pattern)  # (a version after a release has a "+")
list(TRANSFORM packed REPLACE "^${name_pattern}/([^\n]*)\n$" "\\1")
tool_output(tracked git -C "${SOURCE_DIR}" ls-tree -r --name-only HEAD)
string(REGEX MATCHALL "[^\n]+" tracked "${tracked}")
set(expected ${tracked} source-package.cmake)
list(SORT packed)
list(SORT expected)
if(NOT packed STREQUAL expected)
  set(extra ${packed})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${packed})
  message(SEND_ERROR "${archive} differs from what git tracks:\n"
    "  packed but not tracked: ${extra}\n  tracked but not packed: ${missing}")
endif()

file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${WORK_DIR}/unpacked" PATTERNS "${name}/source-package.cmake")
include("${WORK_DIR}/unpacked/${name}/source-package.cmake")
tool_output(date git -C "${SOURCE_DIR}" log -1 --format=%ct)
string(STRIP "${date}" date)
if(NOT kestrane_source_version STREQUAL VERSION OR NOT kestrane_source_commit STREQUAL COMMIT
   OR NOT kestrane_source_commits_since_release STREQUAL COMMITS_SINCE_RELEASE
   OR NOT kestrane_source_date_epoch STREQUAL date OR NOT kestrane_source_files STREQUAL tracked)
  message(SEND_ERROR "source-package.cmake records version ${kestrane_source_version}, commit "
    "${kestrane_source_commit} (${kestrane_source_commits_since_release} since the release), time "
    "${kestrane_source_date_epoch} and the files ${kestrane_source_files}, not version ${VERSION}, "
    "commit ${COMMIT} (${COMMITS_SINCE_RELEASE}), the commit's time ${date} and the files that git "
    "tracks: ${tracked}")
endif()
