# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless every file of a release that README names
# (Kestrane-<version>-<platform>.zip, its folder, Kestrane-<version>-source.tar.gz,
# ...) is of the release VERSION, project()'s: a release must name its own.
file(READ "${README}" readme)
string(REGEX MATCHALL "Kestrane-[0-9][^-`/ \n]*-" names "${readme}")
if(NOT names)
  message(FATAL_ERROR "${README} names no file of a release (Kestrane-${VERSION}-...)")
endif()
list(REMOVE_DUPLICATES names)
foreach(name IN LISTS names)
  if(NOT name STREQUAL "Kestrane-${VERSION}-")
    message(SEND_ERROR "${README} names the files of a release as ${name}..., "
      "but this is release ${VERSION}, whose files are Kestrane-${VERSION}-...")
  endif()
endforeach()
