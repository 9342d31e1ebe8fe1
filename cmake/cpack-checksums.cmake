# SPDX-License-Identifier: MIT
# Run by cpack after each generator, once its packages are final: the
# SHA256SUMS file beside them in CPACK_PACKAGE_DIRECTORY lists the SHA-256
# digest of each package there, as `sha256sum -c SHA256SUMS` reads it, in the
# order of the names, so that the same packages give the same file. A later
# run into the same folder adds its packages; a package no longer there
# leaves the list. (The packages are still in cpack's scratch folder,
# CPACK_PACKAGE_FILES, when this runs; cpack copies them beside the list
# after.)
cmake_minimum_required(VERSION 3.25)

set(sums "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
set(entries "")
set(names "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  cmake_path(GET package FILENAME name)
  list(APPEND entries "${name}|${package}")
  list(APPEND names "${name}")
endforeach()
if(EXISTS "${sums}")
  file(STRINGS "${sums}" lines REGEX "^[0-9a-f]+  [^/]+$")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
    if(NOT name IN_LIST names AND EXISTS "${CPACK_PACKAGE_DIRECTORY}/${name}")
      list(APPEND entries "${name}|${CPACK_PACKAGE_DIRECTORY}/${name}")
    endif()
  endforeach()
endif()
list(SORT entries)
set(content "")
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 path)
  file(SHA256 "${path}" digest)
  string(APPEND content "${digest}  ${name}\n")
endforeach()
file(WRITE "${sums}" "${content}")
