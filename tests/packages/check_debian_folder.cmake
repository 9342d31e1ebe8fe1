# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the debian/ folder DEBIAN_DIR (packaging/debian) says what the
# build BUILD_DEBIAN_DIR (its debian/ folder, cmake/debian-packages.cmake)
# makes of the project's own facts: the library's symbols file LIBRARY.symbols
# is the one that cmake/exports.cmake gives, and each package's description in
# control is the build's PACKAGE.description (the exports, the pause and the
# program's texts).
file(READ "${DEBIAN_DIR}/${LIBRARY}.symbols" committed)
file(READ "${BUILD_DEBIAN_DIR}/${LIBRARY}.symbols" expected)
if(NOT committed STREQUAL expected)
  message(SEND_ERROR "${DEBIAN_DIR}/${LIBRARY}.symbols is\n${committed}\nnot, as cmake/exports.cmake gives it,\n${expected}")
endif()

file(READ "${DEBIAN_DIR}/control" control)
string(REPLACE "\n\n" ";" stanzas "${control}")
file(GLOB descriptions "${BUILD_DEBIAN_DIR}/*.description")
foreach(file IN LISTS descriptions)
  cmake_path(GET file STEM package)
  file(READ "${file}" description)
  string(REPLACE "\n" "\n " description "${description}")
  set(found FALSE)
  foreach(stanza IN LISTS stanzas)
    if(stanza MATCHES "^Package: ${package}\n" AND stanza MATCHES "\nDescription: ([^\n]*(\n [^\n]*)*)")
      set(found TRUE)
      string(STRIP "${CMAKE_MATCH_1}" committed)
      if(NOT committed STREQUAL description)
        message(SEND_ERROR "${DEBIAN_DIR}/control describes ${package} as\n${committed}\nnot, as the build has it,\n${description}")
      endif()
    endif()
  endforeach()
  if(NOT found)
    message(SEND_ERROR "${DEBIAN_DIR}/control has no package ${package} with a description")
  endif()
endforeach()
if(NOT descriptions)
  message(SEND_ERROR "${BUILD_DEBIAN_DIR} holds no description")
endif()
