# SPDX-License-Identifier: MIT
include(CMakePackageConfigHelpers)

set(kestrane_config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Kestrane")

install(TARGETS Kestrane
  EXPORT KestraneTargets
  RUNTIME COMPONENT Kestrane_Runtime
  LIBRARY COMPONENT Kestrane_Runtime NAMELINK_COMPONENT Kestrane_Development
  ARCHIVE COMPONENT Kestrane_Development
  FILE_SET HEADERS COMPONENT Kestrane_Development)

install(TARGETS Nurvask RUNTIME COMPONENT Kestrane_Runtime)

install(EXPORT KestraneTargets
  NAMESPACE Kestrane::
  DESTINATION "${kestrane_config_dir}"
  COMPONENT Kestrane_Development)

write_basic_package_version_file(KestraneConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/KestraneConfig.cmake "${PROJECT_BINARY_DIR}/KestraneConfigVersion.cmake"
  DESTINATION "${kestrane_config_dir}"
  COMPONENT Kestrane_Development)

install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT Kestrane_Runtime)
