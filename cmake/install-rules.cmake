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

install(TARGETS Nurvask RUNTIME COMPONENT Kestrane_Program)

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

# The licence, and on Windows, where the archive is all that a user gets, the
# notices of the other code that it ships and a README; there as text files
# that Windows' editors show as such (.txt, CR LF).
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(kestrane_windows_name "64-bit Windows on x64")
  else()
    set(kestrane_windows_name "32-bit Windows on x86")
  endif()
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -dumpmachine
    OUTPUT_VARIABLE kestrane_target OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(kestrane_libgcc_dll ${kestrane_runtime_dlls})
  list(FILTER kestrane_libgcc_dll INCLUDE REGEX "/libgcc_s_[^/]+$")
  cmake_path(GET kestrane_libgcc_dll FILENAME kestrane_libgcc_dll)
  set(documents "")
  foreach(document IN ITEMS "LICENSE|LICENSE.txt" "packaging/windows/THIRD-PARTY-NOTICES.txt|THIRD-PARTY-NOTICES.txt"
                            "packaging/windows/README.txt.in|README.txt")
    string(REPLACE "|" ";" names "${document}")
    list(GET names 0 source)
    list(GET names 1 name)
    configure_file("${source}" "windows/${name}" @ONLY NEWLINE_STYLE CRLF)
    list(APPEND documents "${PROJECT_BINARY_DIR}/windows/${name}")
  endforeach()
  install(FILES ${documents} DESTINATION . COMPONENT Kestrane_Documents)
else()
  install(FILES LICENSE DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT Kestrane_Documents)
endif()
