# SPDX-License-Identifier: MIT
# What `cpack` makes of the installed tree:
#   Windows  a ZIP of the tree, stripped, and a -debug.zip of its debug
#            information (split-debug-info.cmake)
#   Linux    a TGZ of the relocatable tree
# (The Debian packages are debhelper's, made by the kestrane_debian_packages
# target, cmake/debian-packages.cmake; the source package is made apart, by
# the kestrane_source_package target.)
# Every file in them takes its time from the build's SOURCE_DATE_EPOCH
# (reproducible.cmake), so that a build of one commit packs the same bytes
# anywhere.

set(CPACK_PACKAGE_NAME Kestrane)
set(CPACK_PACKAGE_VENDOR "The Kestrane authors")
set(CPACK_PACKAGE_CONTACT "The Kestrane authors <kestrane@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_VERBATIM_VARIABLES ON)
# A build of a commit after a release says so (version.cmake).
set(CPACK_PACKAGE_VERSION "${kestrane_version}")
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(kestrane_platform Windows-x64)
  else()
    set(kestrane_platform Windows-x86)
  endif()
  set(CPACK_GENERATOR ZIP)
  # README.txt's tables, from the staged files, and the notices' Debian
  # packages, of the runtime DLLs and of the code that the compiler links in
  # (packaging/windows/staged-texts.cmake).
  set(CPACK_KESTRANE_STAGED_TEXTS "${PROJECT_SOURCE_DIR}/packaging/windows/staged-texts.cmake")
  set(CPACK_KESTRANE_DEBIAN_SOURCES ${kestrane_runtime_dlls})
  foreach(file IN ITEMS libgcc.a libssp.a crt2.o libmsvcrt.a)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${file}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(REAL_PATH "${path}" path)
    list(APPEND CPACK_KESTRANE_DEBIAN_SOURCES "${path}")
  endforeach()
  set(CPACK_KESTRANE_OBJDUMP "${CMAKE_OBJDUMP}")
  set(CPACK_KESTRANE_NM "${CMAKE_NM}")
  set(CPACK_KESTRANE_DEBUG_DIRS "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}" "${PROJECT_BINARY_DIR}/mingw-runtime-debug")
else()
  set(kestrane_platform ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_GENERATOR TGZ)
  # The archive's binaries are stripped; a Windows tree strips its own.
  set(CPACK_STRIP_FILES ON)
endif()
# (The package tests find the debug archive by this name.)
set(kestrane_package_file_name "Kestrane-${kestrane_version}-${kestrane_platform}")
set(CPACK_PACKAGE_FILE_NAME "${kestrane_package_file_name}")

# An archive holds the whole installed tree but the debug information, which
# only its own component installs; on Windows a second run of cpack, with
# KESTRANE_DEBUG_ARCHIVE set, packs that into an archive of its own
# (cpack-project-config.cmake), which unpacks over the release's folder.

if(NOT WIN32)
  include(cmake/debian-packages.cmake)
endif()

# Settings for each generator in turn, the last touches to the staged files
# before each one packs them, and to the packages after (each folder of
# packages gets its SHA256SUMS).
configure_file(cmake/cpack-project-config.cmake.in CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/cpack-pre-build.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/cpack-checksums.cmake")

# The source package is git archive's, of the sources as they are
# (make-source-package.cmake), not cpack's of the source folder; it joins the
# packages' SHA256SUMS:
#   cmake --build <build folder> --target kestrane_source_package
set(source_package "${PROJECT_BINARY_DIR}/packages/Kestrane-${kestrane_version}-source.tar.gz")
add_custom_target(kestrane_source_package
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DVERSION=${kestrane_version}"
    "-DCOMMITS_SINCE_RELEASE=${kestrane_commits_since_release}" "-DBUILD_DIR=${PROJECT_BINARY_DIR}"
    "-DDESTINATION=${PROJECT_BINARY_DIR}/packages" -P "${PROJECT_SOURCE_DIR}/cmake/make-source-package.cmake"
  COMMAND "${CMAKE_COMMAND}" "-DCPACK_PACKAGE_DIRECTORY=${PROJECT_BINARY_DIR}/packages"
    "-DCPACK_PACKAGE_VERSION=${kestrane_version}" "-DCPACK_PACKAGE_FILES=${source_package}"
    -P "${PROJECT_SOURCE_DIR}/cmake/cpack-checksums.cmake"
  VERBATIM)
unset(source_package)

include(CPack)
