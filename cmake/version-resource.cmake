# SPDX-License-Identifier: MIT
# Windows version resources: kestrane_version_resource(target rc_file) builds
# rc_file (which includes cmake/version_info.rc) into the target, with the
# build's version (version.cmake): as text, and as four numbers, the last of
# them the commits since the release. A build between releases, a commit after
# one or a work tree with uncommitted changes, is marked as a prerelease and a
# private build that names its commit, so that Explorer does not show it as
# the release.
if(kestrane_commits_since_release GREATER 65535)
  message(FATAL_ERROR "A Windows version number holds at most 65535 commits since the release, "
    "not ${kestrane_commits_since_release}")
endif()
function(kestrane_version_resource target rc_file)
  set(definitions
    KESTRANE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR} KESTRANE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
    KESTRANE_VERSION_PATCH=${PROJECT_VERSION_PATCH} KESTRANE_VERSION_TWEAK=${kestrane_commits_since_release}
    KESTRANE_VERSION_TEXT=${kestrane_version})
  # (kestrane_work_tree_modified: TRUE for uncommitted changes, where known.)
  if(kestrane_commits_since_release GREATER 0 OR kestrane_work_tree_modified)
    set(private_build "Built from commit ${kestrane_commit}")
    if(kestrane_work_tree_modified)
      string(APPEND private_build " with uncommitted changes")
    endif()
    list(APPEND definitions KESTRANE_PRIVATE_BUILD_TEXT=${private_build})
  endif()
  target_sources(${target} PRIVATE ${rc_file})
  set_source_files_properties(${rc_file} PROPERTIES
    COMPILE_DEFINITIONS "${definitions}"
    INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/cmake;${CMAKE_CURRENT_SOURCE_DIR}"
    # (which windres's dependencies do not name)
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/version_info.rc")
endfunction()
