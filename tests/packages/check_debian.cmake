# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Packs the build tree BUILD_DIR (configuration CONFIG) with CPACK into Debian
# packages in WORK_DIR and fails unless they are the packages PACKAGES, lintian
# reports no error and no warning on them (overrides listed with their reasons
# in packaging/debian/), the library is in the folder LIBDIR (multiarch), no
# ELF file has a run path (READELF reads them), and the program's package
# depends on the library's and on the C library, from dpkg-shlibdeps.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
run_tool("${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -C "${CONFIG}" -B "${WORK_DIR}")
file(GLOB debs "${WORK_DIR}/*.deb")
set(names "")
foreach(deb IN LISTS debs)
  cmake_path(GET deb FILENAME file_name)
  string(REGEX REPLACE "_.*" "" name "${file_name}")
  list(APPEND names ${name})
  set(deb_${name} "${deb}")
endforeach()
list(SORT names)
list(SORT PACKAGES)
if(NOT names STREQUAL PACKAGES)
  message(FATAL_ERROR "cpack made the packages ${names}, not ${PACKAGES}")
endif()

execute_process(COMMAND lintian --fail-on error,warning ${debs}
  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
message(STATUS "lintian:\n${report}")
if(NOT result EQUAL 0)
  message(SEND_ERROR "lintian finds fault with the packages (${result})")
endif()

foreach(deb IN LISTS debs)
  execute_process(COMMAND dpkg-deb --extract "${deb}" "${WORK_DIR}/contents" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB_RECURSE files "${WORK_DIR}/contents/*")
foreach(file IN LISTS files)
  if(NOT IS_SYMLINK "${file}")
    file(READ "${file}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")  # ELF
      execute_process(COMMAND "${READELF}" -d "${file}" OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
      if(dynamic MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
        message(SEND_ERROR "${file} has a run path: ${CMAKE_MATCH_0}")
      endif()
    endif()
  endif()
endforeach()

foreach(name IN LISTS PACKAGES)
  if(name MATCHES "^libkestrane[0-9]+$")
    set(library_package ${name})
  elseif(NOT name MATCHES "-dev$")
    set(program_package ${name})
  endif()
endforeach()
execute_process(COMMAND dpkg-deb --contents "${deb_${library_package}}" OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "." "\\." libdir "${LIBDIR}")
if(NOT contents MATCHES " \\./usr/${libdir}/libKestrane\\.so\\.[0-9]+ -> ")
  message(SEND_ERROR "${library_package} does not hold the library in /usr/${LIBDIR}:\n${contents}")
endif()
execute_process(COMMAND dpkg-deb --field "${deb_${program_package}}" Depends
  OUTPUT_VARIABLE depends OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT depends MATCHES "(^|, )${library_package} \\(= [^)]+\\)(,|$)" OR NOT depends MATCHES "(^|, )libc6 \\(>= ")
  message(SEND_ERROR "${program_package} depends on \"${depends}\", not on ${library_package} and libc6")
endif()
