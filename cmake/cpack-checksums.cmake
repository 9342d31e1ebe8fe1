# SPDX-License-Identifier: MIT
# The packages folder of a build, CPACK_PACKAGE_DIRECTORY, holds the packages
# of its last build alone, of the version CPACK_PACKAGE_VERSION
# (version.cmake), and their SHA256SUMS. Run by cpack after each generator,
# once its packages are final, and by the targets that make the Debian
# packages and the source package, each with the packages that it made,
# CPACK_PACKAGE_FILES: a package of another version there (Kestrane-*, *.deb)
# is removed, and SHA256SUMS lists the SHA-256 digest of each of this
# version's, as `sha256sum -c SHA256SUMS` reads it, in the order of the
# names, so that the same packages give the same file. (cpack's own packages
# are still in its scratch folder, CPACK_PACKAGE_FILES, when this runs; cpack
# copies them beside the list after.)
#   cmake -DCPACK_PACKAGE_DIRECTORY=... -DCPACK_PACKAGE_VERSION=... -DCPACK_PACKAGE_FILES=...
#     -P cmake/cpack-checksums.cmake
cmake_minimum_required(VERSION 3.25)

# A package's name holds its version between "-" or "_" and "-":
# Kestrane-<version>-<platform>.zip, <package>_<version>-<revision>_<arch>.deb.
string(REGEX REPLACE "([].[+*?^$()|\\\\])" "\\\\\\1" version "${CPACK_PACKAGE_VERSION}")
set(entries "")
set(names "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  cmake_path(GET package FILENAME name)
  list(APPEND entries "${name}|${package}")
  list(APPEND names "${name}")
endforeach()
file(GLOB present LIST_DIRECTORIES false RELATIVE "${CPACK_PACKAGE_DIRECTORY}" "${CPACK_PACKAGE_DIRECTORY}/*")
foreach(name IN LISTS present)
  if(name IN_LIST names)
    continue()
  elseif(name MATCHES "[-_]${version}-")
    list(APPEND entries "${name}|${CPACK_PACKAGE_DIRECTORY}/${name}")
  elseif(name MATCHES "^Kestrane-|\\.deb$")
    file(REMOVE "${CPACK_PACKAGE_DIRECTORY}/${name}")
  endif()
endforeach()
list(SORT entries)
set(content "")
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 path)
  file(SHA256 "${path}" digest)
  string(APPEND content "${digest}  ${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${content}")
