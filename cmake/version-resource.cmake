# SPDX-License-Identifier: MIT
# Windows version resources: kestrane_version_resource(target rc_file) builds
# rc_file (which includes cmake/version_info.rc) into the target, with the
# project's version.
function(kestrane_version_resource target rc_file)
  target_sources(${target} PRIVATE ${rc_file})
  set_source_files_properties(${rc_file} PROPERTIES
    COMPILE_DEFINITIONS "KESTRANE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR};KESTRANE_VERSION_MINOR=${PROJECT_VERSION_MINOR};KESTRANE_VERSION_PATCH=${PROJECT_VERSION_PATCH}"
    INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/cmake;${CMAKE_CURRENT_SOURCE_DIR}")
  # (The build does not scan a resource script for what it includes.)
  set_property(SOURCE ${rc_file} APPEND PROPERTY OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/version_info.rc")
endfunction()
