# SPDX-License-Identifier: MIT
# Windows version resources: kestrane_version_resource(target rc_file) builds
# rc_file (which includes cmake/version_info.rc) into the target, with the
# build's version (version.cmake): as text, and as four numbers, the last of
# them the commits since the release.
if(kestrane_commits_since_release GREATER 65535)
  message(FATAL_ERROR "A Windows version number holds at most 65535 commits since the release, "
    "not ${kestrane_commits_since_release}")
endif()
function(kestrane_version_resource target rc_file)
  target_sources(${target} PRIVATE ${rc_file})
  set_source_files_properties(${rc_file} PROPERTIES
    COMPILE_DEFINITIONS "KESTRANE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};KESTRANE_VERSION_MINOR=${PROJECT_VERSION_MINOR};KESTRANE_VERSION_PATCH=${PROJECT_VERSION_PATCH};KESTRANE_VERSION_TWEAK=${kestrane_commits_since_release};KESTRANE_VERSION_TEXT=${kestrane_version}"
    INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/cmake;${CMAKE_CURRENT_SOURCE_DIR}"
    # (which windres's dependencies do not name)
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/version_info.rc")
endfunction()
