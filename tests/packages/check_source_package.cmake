# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# In a clone SOURCE_DIR (FROM_GIT), makes the source package of its sources in
# WORK_DIR twice, the second time with another umask, time zone and git
# configuration, and fails unless both are the same bytes, and the package
# holds exactly the sources as they are (the files that git tracks and those
# that it does not ignore, with their contents in the work tree, but none
# deleted, nor any in the build folder BUILD_DIR), and source-package.cmake,
# which records the version VERSION, the commit COMMIT, the commits since the
# release COMMITS_SINCE_RELEASE, whether the sources are modified (MODIFIED),
# the time of the commit and that list of files.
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
set(make "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DVERSION=${VERSION}"
  "-DCOMMITS_SINCE_RELEASE=${COMMITS_SINCE_RELEASE}" "-DBUILD_DIR=${BUILD_DIR}")
set(attempts
  "first|umask 022 && export TZ=UTC"
  "second|umask 077 && export TZ=XYZ-14 GIT_CONFIG_COUNT=2 GIT_CONFIG_KEY_0=tar.umask GIT_CONFIG_VALUE_0=0077 GIT_CONFIG_KEY_1=core.autocrlf GIT_CONFIG_VALUE_1=true")
set(digests "")
foreach(attempt IN LISTS attempts)
  string(REPLACE "|" ";" attempt "${attempt}")
  list(GET attempt 0 folder)
  list(GET attempt 1 environment)
  file(REMOVE_RECURSE "${WORK_DIR}/${folder}")
  list(JOIN make "' '" command)
  run_tool(sh -c "${environment} && '${command}' '-DDESTINATION=${WORK_DIR}/${folder}' \\
    -P '${SOURCE_DIR}/cmake/make-source-package.cmake'")
  file(SHA256 "${WORK_DIR}/${folder}/${name}.tar.gz" digest)
  list(APPEND digests ${digest})
endforeach()
set(archive "${WORK_DIR}/first/${name}.tar.gz")
list(GET digests 0 first)
list(GET digests 1 second)
if(NOT first STREQUAL second)
  message(SEND_ERROR "two source packages of the same sources differ: ${digests}")
endif()

tool_output(listing "${CMAKE_COMMAND}" -E tar tf "${archive}")
string(REGEX MATCHALL "[^\n]*[^/\n]\n" packed "${listing}")  # files, not folders
literal_pattern("${name}" name_pattern)  # (a version after a release has a "+")
list(TRANSFORM packed REPLACE "^${name_pattern}/([^\n]*)\n$" "\\1")
tool_output(listed git -C "${SOURCE_DIR}" -c core.quotePath=false ls-files --cached --others --exclude-standard)
string(REGEX MATCHALL "[^\n]+" listed "${listed}")
file(REAL_PATH "${SOURCE_DIR}" source_dir)
file(REAL_PATH "${BUILD_DIR}" build_dir)
file(RELATIVE_PATH build_folder "${source_dir}" "${build_dir}")
literal_pattern("${build_folder}/" build_folder)
set(sources "")
foreach(file IN LISTS listed)
  if((EXISTS "${SOURCE_DIR}/${file}" OR IS_SYMLINK "${SOURCE_DIR}/${file}")
     AND NOT "${file}/" MATCHES "^${build_folder}")
    list(APPEND sources "${file}")
  endif()
endforeach()
list(REMOVE_DUPLICATES sources)
set(expected ${sources} source-package.cmake)
list(SORT packed)
list(SORT expected)
if(NOT packed STREQUAL expected)
  set(extra ${packed})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${packed})
  message(SEND_ERROR "${archive} differs from the sources that git finds:\n"
    "  packed but not among them: ${extra}\n  among them but not packed: ${missing}")
endif()

file(ARCHIVE_EXTRACT INPUT "${archive}" DESTINATION "${WORK_DIR}/unpacked")
set(unpacked "${WORK_DIR}/unpacked/${name}")
foreach(file IN LISTS sources)
  foreach(side IN ITEMS SOURCE_DIR unpacked)
    set(path "${${side}}/${file}")
    if(IS_SYMLINK "${path}")
      file(READ_SYMLINK "${path}" content_${side})
      set(content_${side} "link to ${content_${side}}")
    elseif(EXISTS "${path}")
      file(SHA256 "${path}" content_${side})
    else()
      set(content_${side} "")
    endif()
  endforeach()
  if(NOT content_unpacked STREQUAL content_SOURCE_DIR)
    message(SEND_ERROR "${archive} holds another ${file} than the work tree's")
  endif()
endforeach()

include("${unpacked}/source-package.cmake")
tool_output(date git -C "${SOURCE_DIR}" log -1 --format=%ct)
string(STRIP "${date}" date)
list(SORT kestrane_source_files)
list(SORT sources)
if(NOT kestrane_source_version STREQUAL VERSION OR NOT kestrane_source_commit STREQUAL COMMIT
   OR NOT kestrane_source_commits_since_release STREQUAL COMMITS_SINCE_RELEASE
   OR NOT kestrane_source_work_tree_modified STREQUAL MODIFIED
   OR NOT kestrane_source_date_epoch STREQUAL date OR NOT kestrane_source_files STREQUAL sources)
  message(SEND_ERROR "source-package.cmake records version ${kestrane_source_version}, commit "
    "${kestrane_source_commit} (${kestrane_source_commits_since_release} since the release), modified "
    "${kestrane_source_work_tree_modified}, time ${kestrane_source_date_epoch} and the files "
    "${kestrane_source_files}, not version ${VERSION}, commit ${COMMIT} (${COMMITS_SINCE_RELEASE}), "
    "modified ${MODIFIED}, the commit's time ${date} and the files of the sources: ${sources}")
endif()
