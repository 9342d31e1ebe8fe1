# SPDX-License-Identifier: MIT
# Run by cpack once a package's files are staged in CPACK_TEMPORARY_DIRECTORY
# (one folder per component), before it packs them:
#   Windows archives README.txt's tables, from the staged files, and the
#                    notices' Debian packages
#                    (packaging/windows/staged-texts.cmake);
#   every package    the same modes and times whatever the umask and clock:
#                    folders 755, every entry at SOURCE_DATE_EPOCH.
cmake_minimum_required(VERSION 3.25)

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
