# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the Debian packages in PACKAGES_DIR (the kestrane_debian_packages
# target's, unpacked in WORK_DIR)
#  - are the packages PACKAGES, and lintian reports no error and no warning on
#    them (overrides listed with their reasons in packaging/debian/);
#  - the library is in the folder LIBDIR (multiarch), and no ELF file has a
#    run path (READELF reads them);
#  - the library's packages (named MULTI_ARCH) are Multi-Arch: same, and so
#    are their -dbgsym packages;
#  - the library's shlibs file gives the version MINIMUM (that of its newest
#    export, cmake/exports.cmake), without a Debian revision; dpkg-gensymbols
#    accepts its symbols file, which gives each symbol the minimum version of
#    the build's symbols file SYMBOLS (from cmake/exports.cmake);
#  - the program's package depends on the library's from the version that
#    dpkg-shlibdeps is meant to give it, the newest of the symbols file's
#    versions of what the program imports (READELF reads them), and at least
#    the smallest version in that file, and on the C
#    library, all by the names of the packages' own architecture (none of a
#    cross compiler's);
#  - the development package depends on the library's of exactly its own
#    version, as ${binary:Version} gives it: its header and link fit no other;
#  - each -dbgsym package holds the debug information of its package's
#    binaries, which have none themselves;
#  - pkg-config's flags for the installed package are only -lKestrane;
#  - every version that the packages show is VERSION: their own, their
#    Debian changelog's first entry, the manual page's, pkg-config's and the
#    CMake package's.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(GLOB debs "${PACKAGES_DIR}/*.deb")
set(names "")
foreach(deb IN LISTS debs)
  cmake_path(GET deb FILENAME file_name)
  string(REGEX REPLACE "_.*" "" name "${file_name}")
  list(APPEND names ${name})
  set(deb_${name} "${deb}")
  set(tree_${name} "${WORK_DIR}/contents/${name}")
  file(MAKE_DIRECTORY "${tree_${name}}")
  run_tool(dpkg-deb --extract "${deb}" "${tree_${name}}")
  tool_output(control_${name} dpkg-deb --field "${deb}")
endforeach()
list(SORT names)
list(SORT PACKAGES)
if(NOT names STREQUAL PACKAGES)
  message(FATAL_ERROR "${PACKAGES_DIR} holds the packages ${names}, not ${PACKAGES} "
    "(the kestrane_debian_packages target makes them)")
endif()

expect_lintian_clean("the packages" ${debs})

# Each ELF file, with its build ID and whether it has debug information.
elf_files(binaries "${WORK_DIR}/contents")
foreach(file IN LISTS binaries)
  tool_output(dynamic "${READELF}" --dynamic --notes --section-headers "${file}")
  if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
    message(SEND_ERROR "${file} has a run path: ${CMAKE_MATCH_0}")
  endif()
  string(REGEX MATCH "Build ID: ([0-9a-f]+)" unused "${dynamic}")
  set(build_id_${file} "${CMAKE_MATCH_1}")
  set(debug_info_${file} FALSE)
  if(dynamic MATCHES " \\.debug_info ")
    set(debug_info_${file} TRUE)
  endif()
endforeach()

foreach(name IN LISTS PACKAGES)
  if(name MATCHES "^(.+)-dbgsym$")
    set(package "${CMAKE_MATCH_1}")
    set(expected "")
    foreach(file IN LISTS binaries)
      if(file MATCHES "^${tree_${package}}/" AND debug_info_${file})
        message(SEND_ERROR "${file} in ${package} still has its debug information")
      elseif(file MATCHES "^${tree_${package}}/")
        list(APPEND expected "usr/lib/debug/.build-id/${build_id_${file}}")
      endif()
    endforeach()
    list(TRANSFORM expected REPLACE "/(..)([^/]+)$" "/\\1/\\2.debug")
    foreach(debug_file IN LISTS expected)
      if(NOT "${debug_info_${tree_${name}}/${debug_file}}")
        message(SEND_ERROR "${name} lacks the debug information ${debug_file} of ${package}'s binaries")
      endif()
    endforeach()
  elseif(name MATCHES "^libkestrane[0-9]+$")
    set(library_package ${name})
  elseif(name MATCHES "-dev$")
    set(development_package ${name})
  else()
    set(program_package ${name})
  endif()
  string(REGEX REPLACE "-dbgsym$" "" package "${name}")
  if(package IN_LIST MULTI_ARCH)
    expect("${control_${name}}" "(^|\n)Multi-Arch: same\n" "${name} is not Multi-Arch: same")
  endif()
endforeach()

if(NOT EXISTS "${tree_${library_package}}/usr/${LIBDIR}" OR NOT IS_SYMLINK
   "${tree_${library_package}}/usr/${LIBDIR}/libKestrane.so.${VERSION_MAJOR}")
  message(SEND_ERROR "${library_package} does not hold the library in /usr/${LIBDIR}")
endif()
tool_output(shlibs dpkg-deb --info "${deb_${library_package}}" shlibs)
literal_pattern("${VERSION}" version)
literal_pattern("${MINIMUM}" minimum)
expect("${shlibs}" "^libKestrane ${VERSION_MAJOR} ${library_package} \\(>= ${minimum}\\)\n$"
  "${library_package}'s shlibs file is not \"libKestrane ${VERSION_MAJOR} ${library_package} (>= ${MINIMUM})\": ${shlibs}")
# The symbols file, which dpkg-gensymbols holds against the library, failing
# on any symbol more or less.
tool_output(symbols dpkg-deb --info "${deb_${library_package}}" symbols)
file(WRITE "${WORK_DIR}/symbols" "${symbols}")
file(STRINGS "${SYMBOLS}" expected_symbols REGEX "^ ")
file(STRINGS "${WORK_DIR}/symbols" shipped_symbols REGEX "^ ")
list(SORT expected_symbols)
list(SORT shipped_symbols)
if(NOT shipped_symbols STREQUAL expected_symbols)
  list(JOIN shipped_symbols "\n" shipped_symbols)
  list(JOIN expected_symbols "\n" expected_symbols)
  message(SEND_ERROR "${library_package}'s symbols file says\n${shipped_symbols}\nnot, as cmake/exports.cmake "
    "gives them (${SYMBOLS}),\n${expected_symbols}")
endif()
string(REGEX MATCH "(^|\n)Version: ([^\n]*)" unused "${control_${library_package}}")
set(package_version "${CMAKE_MATCH_2}")
string(REGEX MATCH "(^|\n)Architecture: ([^\n]*)" unused "${control_${library_package}}")
# (It looks for the library in the multiarch folder of the package's
# architecture, which is this machine's only in a native build.)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "DEB_HOST_ARCH=${CMAKE_MATCH_2}"
    dpkg-gensymbols -c4 "-p${library_package}" "-v${package_version}"
    "-P${tree_${library_package}}" "-I${WORK_DIR}/symbols" "-O${WORK_DIR}/symbols.found"
  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  message(SEND_ERROR "dpkg-gensymbols does not accept ${library_package}'s symbols file (${result}):\n${report}")
endif()
# The program's dependency on the library, as dpkg-shlibdeps makes it from
# the symbols file: the smallest version that the file gives any symbol,
# raised to the version of each symbol that the program imports. (The
# sources build-depend on no libkestrane-dev, which could raise it too.)
function(newer_version a b out)
  execute_process(COMMAND dpkg --compare-versions "${a}" gt "${b}" RESULT_VARIABLE later)
  if(later EQUAL 0)
    set(${out} "${a}" PARENT_SCOPE)
  else()
    set(${out} "${b}" PARENT_SCOPE)
  endif()
endfunction()
set(smallest "")
foreach(line IN LISTS shipped_symbols)
  string(REGEX MATCH "^ ([^ ]+) ([^ ]+)" unused "${line}")
  set(minimum_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  if(smallest STREQUAL "")
    set(smallest "${CMAKE_MATCH_2}")
  else()
    newer_version("${smallest}" "${CMAKE_MATCH_2}" newer)
    if(newer STREQUAL smallest)
      set(smallest "${CMAKE_MATCH_2}")
    endif()
  endif()
endforeach()
set(program "${tree_${program_package}}/usr/bin/Nurvask")
tool_output(imports "${READELF}" --dyn-syms --wide "${program}")
string(REGEX MATCHALL " UND [^ @\n]+@[^ \n]+" imports "${imports}")
set(needed "${smallest}")
set(bound "")
foreach(import IN LISTS imports)
  string(REGEX REPLACE "^ UND " "" import "${import}")
  if(DEFINED minimum_of_${import})
    list(APPEND bound "${import} ${minimum_of_${import}}")
    newer_version("${needed}" "${minimum_of_${import}}" needed)
  endif()
endforeach()
list(JOIN bound ", " bound)
if(NOT bound)
  message(SEND_ERROR "${program} imports none of the symbols of ${library_package}'s symbols file")
endif()
literal_pattern("${needed}" needed_pattern)
string(REGEX MATCH "(^|\n)Depends: ([^\n]*)" unused "${control_${program_package}}")
set(depends "${CMAKE_MATCH_2}")
if(NOT depends MATCHES "(^|, )${library_package} \\(>= ${needed_pattern}\\)(,|$)" OR NOT depends MATCHES "(^|, )libc6 \\(>= ")
  message(SEND_ERROR "${program_package} depends on \"${depends}\", not on ${library_package} (>= ${needed}) "
    "and libc6: ${needed} is the newer of the smallest version in the library's symbols file, ${smallest}, "
    "and the newest of those that the program imports (${bound})")
endif()
if(depends MATCHES "[^ ,]+(:[a-z0-9]+|-cross)( |,|$)")
  message(SEND_ERROR "${program_package} depends on ${CMAKE_MATCH_0}, a package of the build machine's")
endif()

string(REGEX MATCH "(^|\n)Version: ([^\n]*)" unused "${control_${development_package}}")
set(development_version "${CMAKE_MATCH_2}")
literal_pattern("${development_version}" development_version_pattern)
string(REGEX MATCH "(^|\n)Depends: ([^\n]*)" unused "${control_${development_package}}")
set(depends "${CMAKE_MATCH_2}")
if(NOT depends MATCHES "(^|, )${library_package} \\(= ${development_version_pattern}\\)(,|$)")
  message(SEND_ERROR "${development_package} depends on \"${depends}\", "
    "not on ${library_package} (= ${development_version}), of its own version")
endif()

# The versions that the packages show, each against VERSION.
function(expect_version what text)
  if(NOT text MATCHES "[ (\"]${version}([-\")]|\n?$)")
    message(SEND_ERROR "${what} shows another version than ${VERSION}: ${text}")
  endif()
endfunction()
foreach(name IN LISTS PACKAGES)
  string(REGEX MATCH "(^|\n)Version: [^\n]*" field "${control_${name}}")
  expect_version("${name}'s control file" "${field}")
  if(NOT name MATCHES "-dbgsym$")  # (whose documents are their package's)
    execute_process(COMMAND gzip --decompress --stdout "${tree_${name}}/usr/share/doc/${name}/changelog.Debian.gz"
      OUTPUT_VARIABLE changelog COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "^[^\n]*" changelog "${changelog}")
    expect_version("${name}'s changelog.Debian.gz" "${changelog}")
  endif()
endforeach()
file(GLOB manual "${tree_${program_package}}/usr/share/man/man1/*.1.gz")
execute_process(COMMAND gzip --decompress --stdout "${manual}" OUTPUT_VARIABLE manual COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "\n\\.TH [^\n]*" manual "${manual}")
expect_version("The manual page" "${manual}")
set(dev "${tree_${development_package}}")
file(GLOB pc_dir "${dev}/usr/lib/*/pkgconfig")
set(ENV{PKG_CONFIG_LIBDIR} "${pc_dir}")
# The target's system folders, as its own pkg-config leaves them out.
set(ENV{PKG_CONFIG_SYSTEM_LIBRARY_PATH} "/usr/${LIBDIR}:/usr/lib")
tool_output(pkg_config_version pkg-config --modversion kestrane)
# Plain paths in /usr, which pkg-config leaves out as the system's own.
tool_output(flags pkg-config --cflags --libs kestrane)
string(STRIP "${flags}" flags)
if(NOT flags STREQUAL "-lKestrane")
  message(SEND_ERROR "pkg-config gives \"${flags}\" for ${development_package}, not \"-lKestrane\"")
endif()
expect_version("pkg-config --modversion kestrane" " ${pkg_config_version}")
file(GLOB config_version "${dev}/usr/lib/*/cmake/Kestrane/KestraneConfigVersion.cmake")
file(STRINGS "${config_version}" cmake_version REGEX "^set\\(PACKAGE_VERSION ")
expect_version("KestraneConfigVersion.cmake" "${cmake_version}")
