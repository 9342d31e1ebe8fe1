# SPDX-License-Identifier: MIT
include(CMakePackageConfigHelpers)

set(kestrane_config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Kestrane")

install(TARGETS Kestrane
  EXPORT KestraneTargets
  RUNTIME COMPONENT Kestrane_Runtime
  LIBRARY COMPONENT Kestrane_Runtime NAMELINK_COMPONENT Kestrane_Development
  ARCHIVE COMPONENT Kestrane_Development
  FILE_SET HEADERS COMPONENT Kestrane_Development
  # Also as the imported target's include directory, for tools that read the
  # package's targets but not their file sets (Meson's CMake lookup).
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

install(TARGETS Nurvask RUNTIME COMPONENT Kestrane_Runtime)

install(EXPORT KestraneTargets
  NAMESPACE Kestrane::
  DESTINATION "${kestrane_config_dir}"
  COMPONENT Kestrane_Development)

write_basic_package_version_file(KestraneConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/KestraneConfig.cmake "${PROJECT_BINARY_DIR}/KestraneConfigVersion.cmake"
  DESTINATION "${kestrane_config_dir}"
  COMPONENT Kestrane_Development)

# pkg-config's file.
file(RELATIVE_PATH kestrane_pc_to_prefix "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" kestrane_pc_to_prefix "${kestrane_pc_to_prefix}")
configure_file(cmake/kestrane.pc.in kestrane.pc @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/kestrane.pc"
  DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
  COMPONENT Kestrane_Development)

install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT Kestrane_Runtime)
