# SPDX-License-Identifier: MIT
# The Debian packages, every field and file of theirs in one place, for
# cpack's DEB generator (cmake/packaging.cmake includes this at configure
# time):
#   libkestrane1     the shared library, in the multiarch folder
#   libkestrane-dev  the header, the library's link, the CMake and pkg-config
#                    files
#   nurvask          the program and its manual page
# and a -dbgsym package (.ddeb) of the debug information of each package with
# binaries. What can only be done while packing, on the staged files and the
# packed packages, cmake/cpack-pre-build.cmake and cmake/cpack-post-build.cmake
# do as these settings say. Every version in them is the build's,
# kestrane_version (cmake/version.cmake); each export's minimum is its own
# (cmake/exports.cmake).
#
# Run as a script, it writes the Debian changelog alone (for a packager's own
# debian/ folder), with the entry of a commit after the release where run in
# the source package of one (its source-package.cmake):
#   cmake -DOUTPUT=debian/changelog -P packaging/debian/packages.cmake

set(kestrane_debian_source kestrane)
set(kestrane_debian_revision 1)  # of this packaging of a release: 1.0.0-1
set(kestrane_debian_maintainer "The Kestrane authors <kestrane@example.org>")

# Writes to `output` the Debian changelog of the releases in `changelog`
# (CHANGELOG.md): an entry for each "## VERSION - YYYY-MM-DD" section, its
# "- " items as Debian's "  * " and their following lines, indented by two,
# by four. Where `version` (if given) is not the newest release, that of a
# commit after it, the "## Unreleased" section is its entry, UNRELEASED, with
# the commit `commit` and the time `epoch`; other sections are left out.
function(kestrane_debian_changelog changelog output version commit epoch)
  file(READ "${changelog}" rest)
  set(text "")
  set(trailer "")
  set(in_release FALSE)
  set(in_unreleased FALSE)
  set(unreleased "")
  set(newest "")
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
      string(LENGTH "${rest}" end)
    endif()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)

    if(line MATCHES "^## ")
      string(APPEND text "${trailer}")
      set(trailer "")
      set(in_release FALSE)
      set(in_unreleased FALSE)
      if(line STREQUAL "## Unreleased")
        set(in_unreleased TRUE)
      elseif(line MATCHES "^## ([0-9][0-9A-Za-z.+~]*) - ([0-9]+-[0-9]+-[0-9]+)$")
        set(in_release TRUE)
        if(newest STREQUAL "")
          set(newest "${CMAKE_MATCH_1}")
        endif()
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C TZ=UTC0
            date "--date=${CMAKE_MATCH_2} 12:00:00" "+%a, %d %b %Y %H:%M:%S +0000"
          OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        if(NOT text STREQUAL "")
          string(APPEND text "\n")
        endif()
        string(APPEND text
          "${kestrane_debian_source} (${CMAKE_MATCH_1}-${kestrane_debian_revision}) unstable; urgency=medium\n\n")
        set(trailer "\n -- ${kestrane_debian_maintainer}  ${date}\n")
      endif()
    elseif(in_release AND line MATCHES "^- (.+)")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(in_release AND line MATCHES "^  (.+)")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    elseif(in_unreleased AND line MATCHES "^- (.+)")
      string(APPEND unreleased "  * ${CMAKE_MATCH_1}\n")
    elseif(in_unreleased AND line MATCHES "^  (.+)")
      string(APPEND unreleased "    ${CMAKE_MATCH_1}\n")
    elseif(in_release AND NOT line STREQUAL "")
      message(FATAL_ERROR "${changelog}: a release's entry holds only \"- \" items: ${line}")
    endif()
  endwhile()
  string(APPEND text "${trailer}")
  if(text STREQUAL "")
    message(FATAL_ERROR "${changelog} has no release: no \"## VERSION - YYYY-MM-DD\" section")
  endif()
  if(NOT version STREQUAL "" AND NOT version STREQUAL newest)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C TZ=UTC0
        date "--date=@${epoch}" "+%a, %d %b %Y %H:%M:%S +0000"
      OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(PREPEND text "${kestrane_debian_source} (${version}-${kestrane_debian_revision}) UNRELEASED; urgency=medium

  * Built from commit ${commit},
    after the release ${newest}.
${unreleased}
 -- ${kestrane_debian_maintainer}  ${date}

")
  endif()
  file(WRITE "${output}" "${text}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set(record "${CMAKE_CURRENT_LIST_DIR}/../../source-package.cmake")
  set(kestrane_source_version "")
  if(EXISTS "${record}")
    include("${record}")
  endif()
  kestrane_debian_changelog("${CMAKE_CURRENT_LIST_DIR}/../../CHANGELOG.md" "${OUTPUT}"
    "${kestrane_source_version}" "${kestrane_source_commit}" "${kestrane_source_date_epoch}")
  return()
endif()

# One package per component of the release but its documents (the
# components' descriptions are the packages', cmake/packaging.cmake).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${kestrane_debian_revision})
set(CPACK_DEBIAN_PACKAGE_SOURCE ${kestrane_debian_source})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${kestrane_debian_maintainer}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_NAME libkestrane${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_KESTRANE_DEVELOPMENT_PACKAGE_NAME libkestrane-dev)
set(CPACK_DEBIAN_KESTRANE_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_KESTRANE_PROGRAM_PACKAGE_NAME nurvask)
set(CPACK_DEBIAN_KESTRANE_PROGRAM_PACKAGE_SECTION utils)
# The library's packages install side by side for several architectures
# (their files outside the multiarch folders are the same for all); CPack has
# no such field, so cpack-post-build.cmake writes it, and their -dbgsym's.
set(CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_KESTRANE_DEVELOPMENT_PACKAGE_MULTIARCH same)

# The target's architecture by Debian's name (arm64 for a cross build to
# aarch64), where dpkg knows the target.
if(CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture "-t${CMAKE_LIBRARY_ARCHITECTURE}" -qDEB_HOST_ARCH
    RESULT_VARIABLE result OUTPUT_VARIABLE architecture ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(result EQUAL 0)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${architecture}")
  endif()
endif()
# A cross build's binaries need the target's C library and C++ runtime, which
# dpkg-shlibdeps finds in the cross compiler's own copies (Debian's
# lib*-<arch>-cross packages, whose shlibs files name the target's packages):
# the target's own packages need not be installed beside this machine's.
set(CPACK_KESTRANE_CROSS_RUNTIME_DIRS "")
if(CMAKE_CROSSCOMPILING AND KESTRANE_CROSS_TARGET)
  foreach(dir IN ITEMS lib lib64)  # (mips64el's loader is in lib64)
    if(IS_DIRECTORY "/usr/${KESTRANE_CROSS_TARGET}/${dir}")
      list(APPEND CPACK_KESTRANE_CROSS_RUNTIME_DIRS "/usr/${KESTRANE_CROSS_TARGET}/${dir}")
    endif()
  endforeach()
endif()

# Dependencies. The development files need the very build of the library that
# they link, as Debian has it. Whatever links the library needs it from this
# version on, as its shlibs and symbols files say (with no Debian revision,
# which a rebuild may change); dpkg-shlibdeps reads them, and what the C
# library and the C++ runtime say, for each package from its binaries when it
# is packed (cpack-post-build.cmake).
set(CPACK_DEBIAN_KESTRANE_DEVELOPMENT_PACKAGE_DEPENDS
  "${CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_NAME} (= ${kestrane_version}-${kestrane_debian_revision})")
set(kestrane_debian_dir "${PROJECT_BINARY_DIR}/debian")
file(WRITE "${kestrane_debian_dir}/shlibs"
  "libKestrane ${PROJECT_VERSION_MAJOR} ${CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_NAME} (>= ${kestrane_exports_since})\n")
# The symbols file: each export (cmake/exports.cmake) in the version node
# (cmake/cxx-runtime.cmake), which a program linked now needs; a library
# older than this version may lack the node, so each is due from this
# version on, as the shlibs file has it.
set(symbols "libKestrane.so.${PROJECT_VERSION_MAJOR} ${CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_NAME} #MINVER#
* Build-Depends-Package: ${CPACK_DEBIAN_KESTRANE_DEVELOPMENT_PACKAGE_NAME}
 ${kestrane_symbol_version}@${kestrane_symbol_version} ${kestrane_export_node_since}\n")
foreach(name IN LISTS kestrane_exports)
  string(APPEND symbols " ${name}@${kestrane_symbol_version} ${kestrane_export_since_${name}}\n")
endforeach()
file(WRITE "${kestrane_debian_dir}/symbols" "${symbols}")
# The library's package has the loader's cache updated by Debian's trigger
# (cpack-post-build.cmake drops the scripts that CPack writes to do it).
file(WRITE "${kestrane_debian_dir}/triggers" "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_KESTRANE_RUNTIME_PACKAGE_CONTROL_EXTRA
  "${kestrane_debian_dir}/shlibs;${kestrane_debian_dir}/symbols;${kestrane_debian_dir}/triggers")

# CPack strips the binaries and moves their debug information into the
# -dbgsym packages.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

# Each package's documents (cpack-pre-build.cmake): the copyright file and
# the lintian overrides (PACKAGE.lintian-overrides) of this folder, the
# upstream change log, and the Debian changelog made from it.
kestrane_debian_changelog("${PROJECT_SOURCE_DIR}/CHANGELOG.md" "${kestrane_debian_dir}/changelog.Debian"
  "${kestrane_version}" "${kestrane_commit}" "${kestrane_source_date_epoch}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
set(CPACK_KESTRANE_DEBIAN_FILES "${CMAKE_CURRENT_LIST_DIR}")
set(CPACK_KESTRANE_DEBIAN_CHANGELOG "${kestrane_debian_dir}/changelog.Debian")
set(CPACK_KESTRANE_UPSTREAM_CHANGELOG "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
