# SPDX-License-Identifier: MIT
# The Debian packages are debhelper's, from the debian/ folder of
# packaging/debian (its control file names them: libkestrane1, the shared
# library; libkestrane-dev, the header, the library's link, the CMake and
# pkg-config files; nurvask, the program; and the -dbgsym packages of the
# first and last). The kestrane_debian_packages target builds them with
# dpkg-buildpackage from a copy of the commit's sources, for this build's
# architecture, into <build folder>/packages (make-debian-packages.cmake);
# with KESTRANE_DEBIAN_PACKAGES on (the package and i386 presets), every build
# does. It needs the target's own C library and C++ runtime packages
# installed (dpkg-shlibdeps reads them), which this machine has for amd64 and
# i386.
#
# The library's symbols file that packaging/debian holds is written here
# too, from the export list (exports.cmake), for a test to hold the committed
# one to (tests/packages), which also holds control's descriptions to the
# build's facts. The shlibs file, and the symbols file of this build (each
# export's minimum version as a program linked now needs it), are written
# here for the package (packaging/debian/rules) and its tests.
option(KESTRANE_DEBIAN_PACKAGES "Build the Debian packages with dpkg-buildpackage in every build" OFF)

set(kestrane_debian_library_package libkestrane${PROJECT_VERSION_MAJOR})
set(kestrane_debian_dir "${PROJECT_BINARY_DIR}/debian")
# Whatever links the library needs it from its newest export's first release
# on; each symbol from its own (without a Debian revision, which a rebuild may
# change). The exports are in the version node (cxx-runtime.cmake), which a
# program linked now needs.
file(WRITE "${kestrane_debian_dir}/shlibs"
  "libKestrane ${PROJECT_VERSION_MAJOR} ${kestrane_debian_library_package} (>= ${kestrane_exports_since})\n")
# Writes to `file` a symbols file that gives the version node and each export
# the versions of `kind` (kestrane_export_node_<kind>, kestrane_export_<kind>_<name>).
function(kestrane_write_symbols file kind)
  set(symbols "libKestrane.so.${PROJECT_VERSION_MAJOR} ${kestrane_debian_library_package} #MINVER#
* Build-Depends-Package: libkestrane-dev
 ${kestrane_symbol_version}@${kestrane_symbol_version} ${kestrane_export_node_${kind}}\n")
  foreach(name IN LISTS kestrane_exports)
    string(APPEND symbols " ${name}@${kestrane_symbol_version} ${kestrane_export_${kind}_${name}}\n")
  endforeach()
  file(WRITE "${file}" "${symbols}")
endfunction()
kestrane_write_symbols("${kestrane_debian_dir}/symbols" since)
# packaging/debian's symbols file, which gives each its first release.
kestrane_write_symbols("${kestrane_debian_dir}/${kestrane_debian_library_package}.symbols" first)

# This build's architecture by Debian's name (i386 for a cross build to
# i686-linux-gnu); none for a native build.
set(kestrane_debian_architecture "")
if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture "-t${CMAKE_LIBRARY_ARCHITECTURE}" -qDEB_HOST_ARCH
    OUTPUT_VARIABLE kestrane_debian_architecture ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(all "")
if(KESTRANE_DEBIAN_PACKAGES)
  set(all ALL)
  find_program(KESTRANE_DH dh)
  find_program(KESTRANE_DPKG_BUILDPACKAGE dpkg-buildpackage)
  if(NOT KESTRANE_DH OR NOT KESTRANE_DPKG_BUILDPACKAGE)
    message(FATAL_ERROR "KESTRANE_DEBIAN_PACKAGES builds the Debian packages with debhelper and "
      "dpkg-buildpackage, which this machine lacks: tools/install-packages test installs them")
  endif()
endif()
add_custom_target(kestrane_debian_packages ${all}
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DFROM_GIT=${kestrane_sources_from_git}"
    "-DVERSION=${kestrane_version}" "-DCOMMITS_SINCE_RELEASE=${kestrane_commits_since_release}"
    "-DSOURCE_DATE_EPOCH=${kestrane_source_date_epoch}" "-DARCHITECTURE=${kestrane_debian_architecture}"
    "-DBUILD_DIR=${PROJECT_BINARY_DIR}" "-DDESTINATION=${PROJECT_BINARY_DIR}/packages"
    -P "${PROJECT_SOURCE_DIR}/cmake/make-debian-packages.cmake"
  USES_TERMINAL VERBATIM)
unset(all)
