# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the Debian packages of the sources SOURCE_DIR (FROM_GIT, VERSION,
# COMMITS_SINCE_RELEASE, BUILD_DIR, SOURCE_DATE_EPOCH as the
# kestrane_debian_packages target has them) for ARCHITECTURE into WORK_DIR,
# as that target does (cmake/make-debian-packages.cmake), and fails unless
# lintian finds no error and no warning on them, each says Architecture:
# ARCHITECTURE, and each Multi-Arch: same package among them and this build's
# packages in NATIVE_PACKAGES holds the same bytes as its namesake in every
# file that both hold: so dpkg installs them side by side.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
run_tool("${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DFROM_GIT=${FROM_GIT}" "-DVERSION=${VERSION}"
  "-DCOMMITS_SINCE_RELEASE=${COMMITS_SINCE_RELEASE}" "-DBUILD_DIR=${BUILD_DIR}" "-DSOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH}"
  "-DARCHITECTURE=${ARCHITECTURE}" "-DDESTINATION=${WORK_DIR}/packages"
  -P "${SOURCE_DIR}/cmake/make-debian-packages.cmake")

# Each package's files and links, relative to its root, in files_<tree>.
function(unpack deb tree)
  file(MAKE_DIRECTORY "${tree}")
  run_tool(dpkg-deb --extract "${deb}" "${tree}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
  set(files_${tree} "${files}" PARENT_SCOPE)
endfunction()

file(GLOB debs "${WORK_DIR}/packages/*.deb")
expect_lintian_clean("the ${ARCHITECTURE} packages" ${debs})
set(compared "")
foreach(deb IN LISTS debs)
  tool_output(architecture dpkg-deb --field "${deb}" Architecture)
  string(STRIP "${architecture}" architecture)
  if(NOT architecture STREQUAL ARCHITECTURE)
    message(SEND_ERROR "${deb} says Architecture: ${architecture}, not ${ARCHITECTURE}")
  endif()
  tool_output(multi_arch dpkg-deb --field "${deb}" Multi-Arch)
  if(NOT multi_arch MATCHES "^same")
    continue()
  endif()
  cmake_path(GET deb FILENAME name)
  string(REGEX REPLACE "_.*" "" package "${name}")
  file(GLOB native "${NATIVE_PACKAGES}/${package}_*")
  if(NOT native)
    message(SEND_ERROR "${NATIVE_PACKAGES} holds no ${package}")
    continue()
  endif()
  set(ours "${WORK_DIR}/contents/${ARCHITECTURE}/${package}")
  set(theirs "${WORK_DIR}/contents/native/${package}")
  unpack("${deb}" "${ours}")
  unpack("${native}" "${theirs}")
  set(shared "")
  foreach(file IN LISTS files_${ours})
    if(NOT file IN_LIST files_${theirs})
      continue()
    endif()
    list(APPEND shared "${file}")
    foreach(side IN ITEMS ours theirs)
      set(path "${${side}}/${file}")
      if(IS_SYMLINK "${path}")
        file(READ_SYMLINK "${path}" target)
        set(${side}_content "link to ${target}")
      else()
        file(SHA256 "${path}" ${side}_content)
      endif()
    endforeach()
    if(NOT ours_content STREQUAL theirs_content)
      message(SEND_ERROR "${package}: /${file} differs between ${ARCHITECTURE} and the native build")
    endif()
  endforeach()
  list(APPEND compared "${package} (${shared})")
endforeach()
message(STATUS "Compared, in both architectures' packages: ${compared}")
if(NOT compared)
  message(SEND_ERROR "no Multi-Arch: same package among ${debs}")
endif()
