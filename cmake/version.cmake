# SPDX-License-Identifier: MIT
# The version that the build shows wherever it shows one (the packages and
# their names, the pkg-config file and the CMake package, the Windows version
# resources and README.txt), kestrane_version; the commit built,
# kestrane_commit (its full hash, or empty where not known); the commits since
# the release, kestrane_commits_since_release; and whether the sources hold
# changes that are not committed, kestrane_work_tree_modified.
#
# A release is the commit that changes the VERSION argument of project() in
# CMakeLists.txt (as kestrane_project_version reads it, so that no comment or
# other text counts), and shows that version. Any later commit shows
#   <project()'s version>+git<N>.<the commit's first 12 hex digits>
# with N the commits since the release; sources with uncommitted changes add
# ".dirty" (at the release too: <version>+git0.<commit>.dirty), and where
# those change project()'s version itself, they show
#   <the new version>~git<N>.<commit>.dirty
# which comes before that release. dpkg sorts each after the commit that it
# follows and before the next. Where N cannot be known (a shallow clone whose
# history ends after the release, unless it has the release's tag; a forge's
# tarball with no tag of the release behind it), the version says so:
#   <project()'s version>+git.<commit>
# and N is 1, for what needs a number that says "not the release" (the
# Windows version resources).
#
# Git tells all this in a clone; the source package records it
# (make-source-package.cmake, read by reproducible.cmake, and wins over any
# git that it is unpacked in); a forge's tarball has its commit, its time and
# git describe's answer in cmake/git-archive.cmake; other sources show
# project()'s version, of a commit not known. (The header's version macros
# are project()'s: the release that the code is of, or follows.)
set(kestrane_version "${PROJECT_VERSION}")
set(kestrane_commit "")
set(kestrane_commits_since_release 0)
set(kestrane_work_tree_modified FALSE)

# Sets `out` to the VERSION argument of the first project() command in the
# CMakeLists.txt `text`, or to nothing: comments and quoted arguments (but a
# quoted version) are taken out first, as CMake would skip them.
function(kestrane_project_version text out)
  string(REPLACE ";" " " text "${text}")
  while(text MATCHES "#\\[(=*)\\[")  # bracket comments, which may span lines
    set(close "]${CMAKE_MATCH_1}]")
    string(FIND "${text}" "${CMAKE_MATCH_0}" start)
    string(SUBSTRING "${text}" 0 ${start} before)
    string(SUBSTRING "${text}" ${start} -1 rest)
    string(FIND "${rest}" "${close}" end)
    if(end EQUAL -1)
      set(rest "")
    else()
      string(LENGTH "${close}" length)
      math(EXPR end "${end} + ${length}")
      string(SUBSTRING "${rest}" ${end} -1 rest)
    endif()
    set(text "${before} ${rest}")
  endwhile()
  string(REPLACE "[" " " text "${text}")
  string(REPLACE "]" " " text "${text}")
  # Quoted arguments, line comments and all else, in their order.
  string(REGEX MATCHALL "\"([^\"\\\\]|\\\\.)*\"|#[^\n]*|[^\"#]+" pieces "${text}")
  set(text "")
  foreach(piece IN LISTS pieces)
    if(piece MATCHES "^\"([0-9]+(\\.[0-9]+)*)\"$")
      string(APPEND text "${CMAKE_MATCH_1}")
    elseif(piece MATCHES "^\"")
      string(APPEND text "\"\"")
    elseif(NOT piece MATCHES "^#")
      string(APPEND text "${piece}")
    endif()
  endforeach()
  set(version "")
  if(text MATCHES "(^|\n)[ \t]*[Pp][Rr][Oo][Jj][Ee][Cc][Tt][ \t]*\\(([^)]*)\\)")
    set(arguments "${CMAKE_MATCH_2}")
    if(arguments MATCHES "(^|[ \t\r\n])VERSION[ \t\r\n]+([0-9]+(\\.[0-9]+)*)([ \t\r\n]|$)")
      set(version "${CMAKE_MATCH_2}")
    endif()
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Runs git in the sources, setting `out` to what it prints.
function(kestrane_git out)
  execute_process(COMMAND git ${ARGN} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# Sets `out` to the releases in the history of the commit `start`, newest
# first, each as "<version>|<commit>": every commit whose project() has a
# version that none of its parents' has (reading CMakeLists.txt of every
# commit that changed it, in one git cat-file), with no commit where its
# parents are cut off in a shallow clone, which cannot tell. With `version`
# after `out`, the list ends at the newest release of that version.
function(kestrane_releases start out)
  set(wanted "${ARGV2}")
  kestrane_git(log log --full-history --format=%H%x20%P "${start}" -- CMakeLists.txt)
  string(REGEX MATCHALL "[^\n]+" commits "${log}")
  set(requests "")
  foreach(line IN LISTS commits)
    string(REPLACE " " ";" line "${line}")
    foreach(commit IN LISTS line)
      string(APPEND requests "${commit}:CMakeLists.txt\n")
    endforeach()
  endforeach()
  set(input "${PROJECT_BINARY_DIR}/CMakeFiles/kestrane-release-requests.txt")
  file(WRITE "${input}" "${requests}")
  execute_process(COMMAND git cat-file --batch WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    INPUT_FILE "${input}" OUTPUT_VARIABLE blobs COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${input}")
  kestrane_git(shallow rev-parse --git-path shallow)
  cmake_path(ABSOLUTE_PATH shallow BASE_DIRECTORY "${PROJECT_SOURCE_DIR}")
  set(cut "")
  if(EXISTS "${shallow}")
    file(STRINGS "${shallow}" cut)
  endif()
  set(releases "")
  # Each request's answer: "<id> blob <size>\n<size bytes>\n", or "<request> missing\n".
  set(at 0)
  foreach(line IN LISTS commits)
    string(REPLACE " " ";" line "${line}")
    list(GET line 0 commit)
    set(versions "")  # the commit's, then its parents'
    foreach(each IN LISTS line)
      string(SUBSTRING "${blobs}" ${at} 200 header)
      string(REGEX MATCH "^[^\n]*" header "${header}")
      string(LENGTH "${header}" length)
      math(EXPR at "${at} + ${length} + 1")
      set(each_version "")
      if(header MATCHES " blob ([0-9]+)$")
        string(SUBSTRING "${blobs}" ${at} ${CMAKE_MATCH_1} blob)
        math(EXPR at "${at} + ${CMAKE_MATCH_1} + 1")
        kestrane_project_version("${blob}" each_version)
      endif()
      list(APPEND versions "${each_version}")
    endforeach()
    list(POP_FRONT versions version)
    if(version STREQUAL "" OR version IN_LIST versions)
      continue()
    endif()
    list(LENGTH line commit_and_parents)
    if(commit_and_parents EQUAL 1 AND commit IN_LIST cut)
      set(commit "")
    endif()
    list(APPEND releases "${version}|${commit}")
    if(version STREQUAL wanted)
      break()
    endif()
  endforeach()
  set(${out} "${releases}" PARENT_SCOPE)
endfunction()

# Sets `out` to the release of `version` in the history of the commit
# `start` (kestrane_releases), or to nothing where there is none or a
# shallow clone cannot tell.
function(kestrane_release_of start version out)
  kestrane_releases("${start}" releases "${version}")
  set(${out} "" PARENT_SCOPE)
  foreach(release IN LISTS releases)
    if(release MATCHES "^([^|]*)\\|(.*)$" AND CMAKE_MATCH_1 STREQUAL version)
      set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# (The functions alone, for a script that includes this file.)
if(CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

if(kestrane_sources_from_git)
  file(READ "${PROJECT_SOURCE_DIR}/CMakeLists.txt" lists)
  kestrane_project_version("${lists}" read)
  if(NOT read STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "cmake/version.cmake reads project()'s version in CMakeLists.txt as "
      "\"${read}\", not ${PROJECT_VERSION}: kestrane_project_version must learn its new form")
  endif()
  kestrane_git(kestrane_commit rev-parse HEAD)
  string(SUBSTRING "${kestrane_commit}" 0 12 short)

  # This build's own folder is not of the sources, even where git does not
  # ignore it.
  set(not_ours "")
  file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
  file(REAL_PATH "${PROJECT_BINARY_DIR}" binary_dir)
  cmake_path(IS_PREFIX source_dir "${binary_dir}" NORMALIZE inside)
  if(inside AND NOT source_dir STREQUAL binary_dir)
    file(RELATIVE_PATH not_ours "${source_dir}" "${binary_dir}")
    set(not_ours ":(exclude)${not_ours}")
  endif()
  kestrane_git(changes -c core.quotePath=false --no-optional-locks status --porcelain
    --untracked-files=normal -- . ${not_ours})
  if(NOT changes STREQUAL "")
    set(kestrane_work_tree_modified TRUE)
  endif()

  kestrane_git(committed show HEAD:CMakeLists.txt)
  kestrane_project_version("${committed}" committed)
  kestrane_release_of(HEAD "${committed}" release)
  if(release STREQUAL "")
    # A shallow clone may still have the release's tag.
    execute_process(COMMAND git rev-parse --verify --quiet "refs/tags/v${committed}^{commit}"
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE tagged OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE result ERROR_QUIET)
    if(result EQUAL 0)
      execute_process(COMMAND git merge-base --is-ancestor "${tagged}" HEAD
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}" RESULT_VARIABLE result ERROR_QUIET)
      if(result EQUAL 0)
        set(release "${tagged}")
      endif()
    endif()
  endif()
  if(release STREQUAL "")
    set(kestrane_commits_since_release 1)
    set(count "")
  else()
    kestrane_git(kestrane_commits_since_release rev-list --count "${release}..HEAD")
    set(count "${kestrane_commits_since_release}")
  endif()
  if(NOT committed STREQUAL PROJECT_VERSION)
    set(kestrane_work_tree_modified TRUE)
    set(kestrane_version "${PROJECT_VERSION}~git${count}.${short}.dirty")
  elseif(kestrane_work_tree_modified)
    set(kestrane_version "${PROJECT_VERSION}+git${count}.${short}.dirty")
  elseif(NOT count STREQUAL "0")
    set(kestrane_version "${PROJECT_VERSION}+git${count}.${short}")
  endif()

  # Configured anew when another commit is checked out or made, and when the
  # index changes; in sources that were as committed, when any of their
  # files or folders changes too, so that the first edit shows. (Once they
  # are modified, they stay so until a commit: further edits cost nothing.)
  kestrane_git(head rev-parse --git-path HEAD)
  kestrane_git(branch rev-parse --symbolic-full-name HEAD)
  kestrane_git(index rev-parse --git-path index)
  set(watched "${head}" "${index}")
  if(branch MATCHES "^refs/")
    kestrane_git(ref rev-parse --git-path "${branch}")
    list(APPEND watched "${ref}")
  endif()
  if(NOT kestrane_work_tree_modified)
    kestrane_git(files -c core.quotePath=false ls-files --cached --others --exclude-standard -- . ${not_ours})
    string(REGEX MATCHALL "[^\n]+" files "${files}")
    set(folders .)
    foreach(file IN LISTS files)
      cmake_path(GET file PARENT_PATH folder)
      list(APPEND folders "${folder}")
    endforeach()
    list(REMOVE_DUPLICATES folders)
    list(APPEND watched ${files} ${folders})
  endif()
  list(TRANSFORM watched PREPEND "${PROJECT_SOURCE_DIR}/" REGEX "^[^/]")
  foreach(file IN LISTS watched)
    if(EXISTS "${file}")  # (a packed branch has no file of its own)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    endif()
  endforeach()
elseif(DEFINED kestrane_source_commit)
  set(kestrane_version "${kestrane_source_version}")
  set(kestrane_commit "${kestrane_source_commit}")
  set(kestrane_commits_since_release "${kestrane_source_commits_since_release}")
  if(kestrane_source_work_tree_modified)  # (which older source packages do not record)
    set(kestrane_work_tree_modified TRUE)
  endif()
elseif(DEFINED kestrane_archive_commit)
  set(kestrane_commit "${kestrane_archive_commit}")
  string(SUBSTRING "${kestrane_commit}" 0 12 short)
  string(REPLACE "." "\\." version "${PROJECT_VERSION}")
  if(kestrane_archive_describe MATCHES "^v${version}$")
    # The release's own tarball.
  elseif(kestrane_archive_describe MATCHES "^v${version}-([0-9]+)-g[0-9a-f]+$")
    set(kestrane_commits_since_release "${CMAKE_MATCH_1}")
    set(kestrane_version "${PROJECT_VERSION}+git${CMAKE_MATCH_1}.${short}")
  else()
    set(kestrane_commits_since_release 1)
    set(kestrane_version "${PROJECT_VERSION}+git.${short}")
  endif()
endif()

if(kestrane_commit STREQUAL "")
  message(STATUS "Kestrane ${kestrane_version}, of a commit not known here")
elseif(NOT kestrane_sources_from_git OR NOT kestrane_work_tree_modified)
  message(STATUS "Kestrane ${kestrane_version}, of commit ${kestrane_commit}")
else()
  string(REGEX MATCHALL "[^\n]+" changes "${changes}")
  list(TRANSFORM changes REPLACE "^...(.+ -> )?(.+)$" "\\2")
  list(LENGTH changes changed)
  list(SUBLIST changes 0 5 shown)
  list(JOIN shown ", " shown)
  if(changed GREATER 5)
    math(EXPR changed "${changed} - 5")
    string(APPEND shown " and ${changed} more")
  endif()
  if(NOT committed STREQUAL PROJECT_VERSION)
    string(APPEND shown " (project()'s version among them: ${committed} in the commit)")
  endif()
  message(STATUS "Kestrane ${kestrane_version}, of commit ${kestrane_commit} and changes not committed "
    "to it, as git status shows them: ${shown}")
endif()
