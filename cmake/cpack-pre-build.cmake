# SPDX-License-Identifier: MIT
# Run by cpack once a package's files are staged in CPACK_TEMPORARY_DIRECTORY
# (one folder per component), before it packs them:
#   Debian packages  in each package the documents that
#                    packaging/debian/packages.cmake names: the copyright
#                    file, the compressed changelogs (Debian's and upstream's)
#                    and any lintian overrides;
#   Windows archives README.txt's tables, from the staged files, and the
#                    notices' Debian packages
#                    (packaging/windows/staged-texts.cmake);
#   every package    the same modes and times whatever the umask and clock:
#                    folders 755, every entry at SOURCE_DATE_EPOCH.
cmake_minimum_required(VERSION 3.25)

if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB components LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
  foreach(component_dir IN LISTS components)
    cmake_path(GET component_dir FILENAME component)
    string(TOUPPER "${component}" component)
    set(package "${CPACK_DEBIAN_${component}_PACKAGE_NAME}")
    # (file(INSTALL) would put DESTDIR, which cpack sets, in front.)
    set(doc_dir "${component_dir}/usr/share/doc/${package}")
    file(MAKE_DIRECTORY "${doc_dir}")
    file(COPY_FILE "${CPACK_KESTRANE_DEBIAN_FILES}/copyright" "${doc_dir}/copyright")
    file(COPY_FILE "${CPACK_KESTRANE_DEBIAN_CHANGELOG}" "${doc_dir}/changelog.Debian")
    file(COPY_FILE "${CPACK_KESTRANE_UPSTREAM_CHANGELOG}" "${doc_dir}/changelog")
    execute_process(COMMAND gzip -9 --no-name --force "${doc_dir}/changelog.Debian" "${doc_dir}/changelog"
      COMMAND_ERROR_IS_FATAL ANY)
    set(overrides "${CPACK_KESTRANE_DEBIAN_FILES}/${package}.lintian-overrides")
    if(EXISTS "${overrides}")
      file(MAKE_DIRECTORY "${component_dir}/usr/share/lintian/overrides")
      file(COPY_FILE "${overrides}" "${component_dir}/usr/share/lintian/overrides/${package}")
    endif()
    file(GLOB_RECURSE documents "${doc_dir}/*" "${component_dir}/usr/share/lintian/*")
    file(CHMOD ${documents} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endforeach()
endif()

if(CPACK_KESTRANE_STAGED_TEXTS)
  include("${CPACK_KESTRANE_STAGED_TEXTS}")
endif()

file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
execute_process(COMMAND touch --no-dereference --date=@${KESTRANE_SOURCE_DATE_EPOCH}
  "${CPACK_TEMPORARY_DIRECTORY}" ${entries} COMMAND_ERROR_IS_FATAL ANY)
