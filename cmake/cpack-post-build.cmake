# SPDX-License-Identifier: MIT
# Run by cpack once a generator has packed (CPACK_PACKAGE_FILES). Each Debian
# package is packed again, from the same files, by Debian's own dpkg-deb:
#  - CPack's writer gives the members of the .deb the modes of its scratch
#    files, which follow the umask; dpkg-deb's do not (and it takes its times
#    from SOURCE_DATE_EPOCH, which cpack-project-config.cmake sets);
#  - for a library in /usr/lib, CPack writes maintainer scripts that call
#    ldconfig themselves, where Debian has the package activate the ldconfig
#    trigger instead: the library's package gets the trigger, not the scripts.
cmake_minimum_required(VERSION 3.25)

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${package}.contents")
  file(REMOVE_RECURSE "${tree}")
  # (The umask would otherwise strip the modes that the package records.)
  execute_process(COMMAND sh -c "umask 022 && dpkg-deb --raw-extract \"$0\" \"$1\"" "${package}" "${tree}"
    COMMAND_ERROR_IS_FATAL ANY)
  cmake_path(GET package FILENAME name)
  if(name MATCHES "^${CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_NAME}_")
    file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
    file(WRITE "${tree}/DEBIAN/triggers" "activate-noawait ldconfig\n")
    file(CHMOD "${tree}/DEBIAN/triggers" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  execute_process(
    COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
