# SPDX-License-Identifier: MIT
# Run by cpack once a generator has packed (CPACK_PACKAGE_FILES). For a
# library in /usr/lib, CPack's DEB generator writes maintainer scripts that
# call ldconfig themselves, where Debian has the package activate the ldconfig
# trigger instead: the library's package is packed again by dpkg-deb, from the
# same files, with the trigger and without those scripts. (dpkg-deb takes its
# times from SOURCE_DATE_EPOCH, which cpack-project-config.cmake sets.)
cmake_minimum_required(VERSION 3.25)

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  cmake_path(GET package FILENAME name)
  if(NOT name MATCHES "^${CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_NAME}_")
    continue()
  endif()
  set(tree "${package}.contents")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
  file(WRITE "${tree}/DEBIAN/triggers" "activate-noawait ldconfig\n")
  file(CHMOD "${tree}/DEBIAN/triggers" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(
    COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
