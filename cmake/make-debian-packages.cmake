# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the Debian packages of the sources SOURCE_DIR with dpkg-buildpackage
# (debhelper, packaging/debian as debian/), for the Debian architecture
# ARCHITECTURE (empty: this machine's), without running the tests, and puts
# them in DESTINATION, in place of any there before, with their SHA256SUMS
# (cpack-checksums.cmake). It builds a copy of the sources as they are: in a
# clone (FROM_GIT), their source package (VERSION and COMMITS_SINCE_RELEASE
# as version.cmake gives them, the build folder BUILD_DIR left out), or else
# the files that SOURCE_DIR's source-package.cmake lists.
# Every time in the packages is SOURCE_DATE_EPOCH.
#   (the kestrane_debian_packages target runs it, debian-packages.cmake)
# The copy is in a new temporary folder, whose name debhelper's flags map
# away (dpkg-buildflags maps no folder whose path holds a space, such as a
# build folder may): so the packages are the same wherever the build is.
execute_process(COMMAND mktemp -d -t kestrane-debian.XXXXXXXX
  OUTPUT_VARIABLE WORK_DIR OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(tree "${WORK_DIR}/kestrane-${VERSION}")
if(FROM_GIT)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DVERSION=${VERSION}"
      "-DCOMMITS_SINCE_RELEASE=${COMMITS_SINCE_RELEASE}" "-DBUILD_DIR=${BUILD_DIR}" "-DDESTINATION=${WORK_DIR}"
      -P "${SOURCE_DIR}/cmake/make-source-package.cmake"
    COMMAND_ERROR_IS_FATAL ANY)
  file(ARCHIVE_EXTRACT INPUT "${WORK_DIR}/Kestrane-${VERSION}-source.tar.gz" DESTINATION "${WORK_DIR}")
  file(RENAME "${WORK_DIR}/Kestrane-${VERSION}-source" "${tree}")
else()
  include("${SOURCE_DIR}/source-package.cmake")
  foreach(file IN LISTS kestrane_source_files ITEMS source-package.cmake)
    cmake_path(GET file PARENT_PATH folder)
    file(MAKE_DIRECTORY "${tree}/${folder}")
    file(COPY_FILE "${SOURCE_DIR}/${file}" "${tree}/${file}")
  endforeach()
endif()
file(COPY "${tree}/packaging/debian/" DESTINATION "${tree}/debian")
execute_process(COMMAND "${CMAKE_COMMAND}" -DOUTPUT=debian/changelog -P cmake/debian-changelog.cmake
  WORKING_DIRECTORY "${tree}" COMMAND_ERROR_IS_FATAL ANY)

set(profiles nocheck)
set(host "")
set(jobs -Jauto)
if(DEFINED ENV{CMAKE_BUILD_PARALLEL_LEVEL})
  set(jobs "-J$ENV{CMAKE_BUILD_PARALLEL_LEVEL}")
endif()
if(ARCHITECTURE)
  set(profiles cross,nocheck)
  set(host "-a${ARCHITECTURE}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH}" DEB_BUILD_OPTIONS=nocheck
    dpkg-buildpackage -b -us -uc ${jobs} ${host} -P${profiles}
  WORKING_DIRECTORY "${tree}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-buildpackage ${host} failed (${result}) in ${tree}, which is left for a look")
endif()

file(GLOB old "${DESTINATION}/*.deb")
if(old)
  file(REMOVE ${old})
endif()
file(GLOB packages "${WORK_DIR}/*.deb")
set(CPACK_PACKAGE_FILES "")
file(MAKE_DIRECTORY "${DESTINATION}")
foreach(package IN LISTS packages)
  cmake_path(GET package FILENAME name)
  file(RENAME "${package}" "${DESTINATION}/${name}")
  list(APPEND CPACK_PACKAGE_FILES "${DESTINATION}/${name}")
endforeach()
set(CPACK_PACKAGE_DIRECTORY "${DESTINATION}")
set(CPACK_PACKAGE_VERSION "${VERSION}")
include("${CMAKE_CURRENT_LIST_DIR}/cpack-checksums.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "The Debian packages, in ${DESTINATION}: ${CPACK_PACKAGE_FILES}")
