# SPDX-License-Identifier: MIT
include(CMakePackageConfigHelpers)

set(kestrane_config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Kestrane")

# An install into a system prefix, one whose folder of libraries the compiler
# (and so the loader and pkg-config) searches anyway, differs from any other:
# the program has no run path there, and pkg-config's file gives plain paths,
# which pkg-config leaves out of the flags as it does the system's own.
# Elsewhere the installed tree is relocatable: the program finds the library
# relative to itself, pkg-config's file finds the tree relative to itself.
# Known only when installing (CMAKE_INSTALL_PREFIX then), since one build packs
# both the Debian packages (into /usr) and the relocatable archive.
install(CODE "set(kestrane_bindir \"${CMAKE_INSTALL_BINDIR}\")
set(kestrane_libdir \"${CMAKE_INSTALL_LIBDIR}\")
set(kestrane_system_libdirs \"${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES}\")
set(kestrane_binary_dir \"${PROJECT_BINARY_DIR}\")" ALL_COMPONENTS)
# (A builder may give either folder as an absolute path, as RPM and Nix do.)
install(CODE [[
cmake_path(ABSOLUTE_PATH kestrane_libdir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
  OUTPUT_VARIABLE libdir)
cmake_path(ABSOLUTE_PATH kestrane_bindir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
  OUTPUT_VARIABLE bindir)
list(FIND kestrane_system_libdirs "${libdir}" at)
if(at EQUAL -1)
  set(kestrane_system_install FALSE)
else()
  set(kestrane_system_install TRUE)
endif()]] ALL_COMPONENTS)

# The header's folder relative to the prefix, even where it is given as an
# absolute path (outside the prefix, as Nix gives it, too): the package's
# targets put the prefix in front of a file set's folder, absolute or not.
file(RELATIVE_PATH kestrane_includedir "${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
install(TARGETS Kestrane
  EXPORT KestraneTargets
  RUNTIME COMPONENT Kestrane_Runtime
  LIBRARY COMPONENT Kestrane_Runtime NAMELINK_COMPONENT Kestrane_Development
  ARCHIVE COMPONENT Kestrane_Development
  FILE_SET HEADERS DESTINATION "${kestrane_includedir}" COMPONENT Kestrane_Development
  # Also as the imported target's include directory, for tools that read the
  # package's targets but not their file sets (Meson's CMake lookup).
  INCLUDES DESTINATION "${kestrane_includedir}")

install(TARGETS Nurvask RUNTIME COMPONENT Kestrane_Program)
if(NOT WIN32)
  # The program's run path, where it has one, is the one it has in the build
  # tree, laid out the same way; with CMAKE_SKIP_INSTALL_RPATH it has CMake's
  # build-tree path there, and none where installed.
  file(RELATIVE_PATH bin_to_lib "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_LIBDIR}")
  set_target_properties(Nurvask PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  # (Only where this project lays the build tree out: a parent project's
  # folders are its own.)
  if(NOT CMAKE_SKIP_INSTALL_RPATH AND PROJECT_IS_TOP_LEVEL)
    set_target_properties(Nurvask PROPERTIES BUILD_WITH_INSTALL_RPATH ON)
  endif()
  install(CODE [[
if(kestrane_system_install)
  file(RPATH_REMOVE FILE "$ENV{DESTDIR}${bindir}/$<TARGET_FILE_NAME:Nurvask>")
endif()]] COMPONENT Kestrane_Program)
endif()

install(EXPORT KestraneTargets
  NAMESPACE Kestrane::
  DESTINATION "${kestrane_config_dir}"
  COMPONENT Kestrane_Development)

write_basic_package_version_file(KestraneConfigVersion.cmake VERSION ${kestrane_version} COMPATIBILITY SameMajorVersion)
install(FILES cmake/KestraneConfig.cmake "${PROJECT_BINARY_DIR}/KestraneConfigVersion.cmake"
  DESTINATION "${kestrane_config_dir}"
  COMPONENT Kestrane_Development)

# pkg-config's file. Its folders are the prefix's, as given or as absolute
# paths inside it; or else, outside it, absolute. pkg-config splits its flags
# at white space as a shell would, so a folder written in it has a backslash
# before each blank, quote and backslash, as pkg-config's own ${pcfiledir}.
function(kestrane_pc_escape path out)
  string(REGEX REPLACE "([ \t\"'\\])" "\\\\\\1" escaped "${path}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()
file(RELATIVE_PATH kestrane_pc_to_prefix "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "/$" "" kestrane_pc_to_prefix "${kestrane_pc_to_prefix}")
foreach(dir IN ITEMS INCLUDEDIR LIBDIR)
  file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${CMAKE_INSTALL_FULL_${dir}}")
  if(relative MATCHES "^\\.\\./" OR IS_ABSOLUTE "${relative}")
    kestrane_pc_escape("${CMAKE_INSTALL_FULL_${dir}}" kestrane_pc_${dir})
  else()
    kestrane_pc_escape("${relative}" relative)
    set(kestrane_pc_${dir} "\${prefix}/${relative}")
  endif()
endforeach()
configure_file(cmake/kestrane.pc.in kestrane.pc @ONLY)
install(CODE [[
set(pc_file "${kestrane_binary_dir}/kestrane.pc")
if(kestrane_system_install)
  file(READ "${pc_file}" pc)
  string(REGEX REPLACE "(^|\n)prefix=[^\n]*" "\\1prefix=${CMAKE_INSTALL_PREFIX}" pc "${pc}")
  set(pc_file "${kestrane_binary_dir}/system-prefix/kestrane.pc")
  file(WRITE "${pc_file}" "${pc}")
endif()
file(INSTALL DESTINATION "${libdir}/pkgconfig" TYPE FILE FILES "${pc_file}")
]] COMPONENT Kestrane_Development)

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
  set(kestrane_readme_title "Kestrane ${kestrane_version} for ${kestrane_windows_name}")
  string(LENGTH "${kestrane_readme_title}" length)
  string(REPEAT "=" ${length} kestrane_readme_underline)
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
