# SPDX-License-Identifier: MIT
# The version that the build shows wherever it shows one (the packages and
# their names, the pkg-config file and the CMake package, the Windows version
# resources and README.txt), kestrane_version, and the commit built,
# kestrane_commit (its full hash). A release is the commit that changed
# project()'s version, and shows that version; any later commit is
#   <project()'s version>+git<N>.<the commit's first 12 hex digits>
# with N (kestrane_commits_since_release) the commits since the release,
# which dpkg sorts after the release and before the next one. In a clone, git
# tells them; the source package records them (make-source-package.cmake,
# read by reproducible.cmake); in other sources (a forge's tarball) the
# version is project()'s and the commit is not known. (The header's version
# macros are project()'s: the release that the code is of, or follows.)
set(kestrane_version "${PROJECT_VERSION}")
set(kestrane_commit "")
set(kestrane_commits_since_release 0)

# Runs git in the sources, setting `out` to what it prints.
function(kestrane_git out)
  execute_process(COMMAND git ${ARGN} WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE output OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

if(kestrane_sources_from_git)
  kestrane_git(kestrane_commit rev-parse HEAD)
  # The last commit that changed how often CMakeLists.txt says this version.
  kestrane_git(release log -1 --format=%H "-SVERSION ${PROJECT_VERSION}" -- CMakeLists.txt)
  if(release STREQUAL "")
    kestrane_git(kestrane_commits_since_release rev-list --count HEAD)
  else()
    kestrane_git(kestrane_commits_since_release rev-list --count "${release}..HEAD")
  endif()
  if(kestrane_commits_since_release GREATER 0)
    string(SUBSTRING "${kestrane_commit}" 0 12 short)
    set(kestrane_version "${PROJECT_VERSION}+git${kestrane_commits_since_release}.${short}")
  endif()
  # Configured anew when another commit is checked out or made.
  kestrane_git(head rev-parse --git-path HEAD)
  kestrane_git(branch rev-parse --symbolic-full-name HEAD)
  set(watched "${head}")
  if(branch MATCHES "^refs/")
    kestrane_git(ref rev-parse --git-path "${branch}")
    list(APPEND watched "${ref}")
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
endif()
if(kestrane_commit STREQUAL "")
  message(STATUS "Kestrane ${kestrane_version}, of a commit not known here")
else()
  message(STATUS "Kestrane ${kestrane_version}, of commit ${kestrane_commit}")
endif()
