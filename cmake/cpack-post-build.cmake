# SPDX-License-Identifier: MIT
# Run by cpack once a generator has packed (CPACK_PACKAGE_FILES). Each Debian
# package, and each -dbgsym one, is packed again from its files by Debian's
# own dpkg-deb, with what CPack's DEB generator cannot give it
# (packaging/debian/packages.cmake says what each package is):
#  - modes and times whatever the umask: CPack's writer gives the members of
#    a .deb the modes of its scratch files, dpkg-deb does not (and it takes
#    its times from SOURCE_DATE_EPOCH, which cpack-project-config.cmake sets);
#  - the Multi-Arch field;
#  - the dependencies of the binaries, from dpkg-shlibdeps, which finds the
#    library in its own package and reads that package's symbols file;
#  - no maintainer scripts for the library: CPack's call ldconfig, where the
#    library's package activates the ldconfig trigger instead (its control
#    file triggers);
#  - in a -dbgsym package, an md5sums file with relative paths (CPack's has
#    absolute ones), the documents of the package it is for, as a link, as
#    Debian's -dbgsym packages have them, no file marked executable, and the
#    modes of folders that the packages' have (cpack-pre-build.cmake).
cmake_minimum_required(VERSION 3.25)

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# Each package's control file, unpacked with its files in tree_<package>.
set(packages "")
foreach(package_file IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${package_file}.contents")
  file(REMOVE_RECURSE "${tree}")
  # (The umask would otherwise strip the modes that the package records.)
  execute_process(COMMAND sh -c "umask 022 && dpkg-deb --raw-extract \"$0\" \"$1\"" "${package_file}" "${tree}"
    COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX MATCH "(^|\n)Package: ([^\n]+)" unused "${control}")
  set(package "${CMAKE_MATCH_2}")
  list(APPEND packages ${package})
  set(file_${package} "${package_file}")
  set(tree_${package} "${tree}")
  set(control_${package} "${control}")
endforeach()

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" component)
  set(package "${CPACK_DEBIAN_${component}_PACKAGE_NAME}")
  if(CPACK_DEBIAN_${component}_PACKAGE_MULTIARCH)
    foreach(name IN ITEMS ${package} ${package}-dbgsym)
      string(REGEX REPLACE "(^|\n)(Architecture: [^\n]*\n)"
        "\\1\\2Multi-Arch: ${CPACK_DEBIAN_${component}_PACKAGE_MULTIARCH}\n" control_${name} "${control_${name}}")
    endforeach()
  endif()
endforeach()

set(runtime "${CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_NAME}")
file(REMOVE "${tree_${runtime}}/DEBIAN/postinst" "${tree_${runtime}}/DEBIAN/postrm")
set(shlibdeps_dir "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(MAKE_DIRECTORY "${shlibdeps_dir}/debian")
file(WRITE "${shlibdeps_dir}/debian/control" "")  # which dpkg-shlibdeps asks for

foreach(package IN LISTS packages)
  set(tree "${tree_${package}}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
  list(FILTER files EXCLUDE REGEX "^DEBIAN/")
  set(binaries "")
  set(md5sums "")
  foreach(file IN LISTS files)
    if(IS_SYMLINK "${tree}/${file}")
      continue()
    endif()
    file(READ "${tree}/${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")  # ELF
      list(APPEND binaries "${tree}/${file}")
    endif()
    if(package MATCHES "-dbgsym$")
      file(CHMOD "${tree}/${file}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
    file(MD5 "${tree}/${file}" md5)
    string(APPEND md5sums "${md5}  ${file}\n")
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${md5sums}")

  if(package MATCHES "^(.+)-dbgsym$")
    file(MAKE_DIRECTORY "${tree}/usr/share/doc")
    file(CREATE_LINK "${CMAKE_MATCH_1}" "${tree}/usr/share/doc/${package}" SYMBOLIC)
    # (Made after cpack-pre-build.cmake set the modes of the others.)
    file(GLOB_RECURSE folders LIST_DIRECTORIES true "${tree}/usr/*")
    list(FILTER folders EXCLUDE REGEX "/usr/share/doc/${package}$")
    foreach(folder IN ITEMS "${tree}" "${tree}/usr" ${folders})
      if(IS_DIRECTORY "${folder}")
        file(CHMOD "${folder}" PERMISSIONS
          OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
      endif()
    endforeach()
  elseif(binaries)
    set(search "-l${tree_${runtime}}/usr/${KESTRANE_LIBDIR}")
    set(host "")
    if(CPACK_KESTRANE_CROSS_RUNTIME_DIRS)
      list(TRANSFORM CPACK_KESTRANE_CROSS_RUNTIME_DIRS PREPEND -l OUTPUT_VARIABLE cross_search)
      list(APPEND search ${cross_search})
      # Read with the target's objdump: this machine's misreads some of them.
      set(host "DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${host} dpkg-shlibdeps -O ${search} ${binaries}
      WORKING_DIRECTORY "${shlibdeps_dir}"
      RESULT_VARIABLE result OUTPUT_VARIABLE substvars ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "dpkg-shlibdeps cannot tell what ${package} depends on:\n${errors}")
    endif()
    if(substvars MATCHES "shlibs:Depends=([^\n]+)")
      set(depends "${CMAKE_MATCH_1}")
      if(CPACK_KESTRANE_CROSS_RUNTIME_DIRS)
        # The cross packages name the target's "libc6:armel", or themselves
        # ("libgcc-s1-armel-cross"); in a package of that architecture it is
        # plain "libc6" and "libgcc-s1".
        set(architecture "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
        string(REGEX REPLACE "(:${architecture}|-${architecture}-cross)( |,|$)" "\\2" depends "${depends}")
      endif()
      if(control_${package} MATCHES "\nDepends: ([^\n]+)")
        string(REPLACE "\nDepends: ${CMAKE_MATCH_1}" "\nDepends: ${CMAKE_MATCH_1}, ${depends}"
          control_${package} "${control_${package}}")
      else()
        string(REGEX REPLACE "(\nDescription: )" "\nDepends: ${depends}\\1" control_${package} "${control_${package}}")
      endif()
    endif()
  endif()

  file(WRITE "${tree}/DEBIAN/control" "${control_${package}}")
  file(GLOB control_files "${tree}/DEBIAN/*")
  file(CHMOD ${control_files} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(
    COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${file_${package}}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
foreach(package IN LISTS packages)
  file(REMOVE_RECURSE "${tree_${package}}")
endforeach()
