# SPDX-License-Identifier: MIT
# The library's exported functions, listed once, each with the version node
# that it is exported in (for libstdc++'s C++11 string; cxx-runtime.cmake
# names the node of each other C++ runtime after it) and the first release
# that exported it there, a past release or the next one. The ELF version
# script is generated from this list (library/exports.map.in), the tests
# check every built library and program against it, and each first release
# against what that release shipped (its commit's library/libKestrane.abi),
# the Windows README.txt names them from it, and the Debian symbols and
# shlibs files give each its first release as the version that a program
# linked to it needs. The header declares each of them with KESTRANE_EXPORT;
# a name here that the library does not define stops the ELF link.
# name | version node | first release
set(kestrane_export_table
  "SetLimits|KESTRANE_1|1.1.0"
  "SetValue|KESTRANE_1|1.1.0"
  "Convert|KESTRANE_1|1.1.0"
  "GetValue|KESTRANE_1|1.1.0"
  "ValidateDataIntegrity|KESTRANE_1|1.1.0")

# kestrane_exports, the names; for each, kestrane_export_first_<name>, its
# first release, and kestrane_export_since_<name>, the
# Debian version of the library that a program linked to it needs: its first
# release, or where that is still to come, this build's own version
# (kestrane_version, version.cmake, which sorts after every release so far);
# kestrane_exports_since, that of the newest export (the shlibs file's), and
# kestrane_export_node_since, that of the oldest (the node's own), whose
# first release is kestrane_export_node_first.
function(kestrane_since first out)
  if(first VERSION_GREATER PROJECT_VERSION)
    set(${out} "${kestrane_version}" PARENT_SCOPE)
  else()
    set(${out} "${first}" PARENT_SCOPE)
  endif()
endfunction()
set(kestrane_exports "")
foreach(export IN LISTS kestrane_export_table)
  string(REPLACE "|" ";" fields "${export}")
  list(GET fields 0 name)
  list(GET fields 1 node)
  list(GET fields 2 first)
  # (One node: the version script holds one.)
  if(NOT node STREQUAL "KESTRANE_${PROJECT_VERSION_MAJOR}")
    message(FATAL_ERROR "cmake/exports.cmake: ${name} is in the node ${node}; "
      "the library's version script has the one node KESTRANE_${PROJECT_VERSION_MAJOR}")
  endif()
  list(APPEND kestrane_exports ${name})
  set(kestrane_export_first_${name} ${first})
  kestrane_since(${first} kestrane_export_since_${name})
  if(NOT DEFINED newest OR first VERSION_GREATER newest)
    set(newest ${first})
  endif()
  if(NOT DEFINED oldest OR first VERSION_LESS oldest)
    set(oldest ${first})
  endif()
endforeach()
kestrane_since(${newest} kestrane_exports_since)
kestrane_since(${oldest} kestrane_export_node_since)
set(kestrane_export_node_first ${oldest})
unset(newest)
unset(oldest)

# The same names as prose: "A, B and C".
list(POP_BACK kestrane_exports kestrane_last_export)
list(JOIN kestrane_exports ", " kestrane_exports_in_words)
string(APPEND kestrane_exports_in_words " and ${kestrane_last_export}")
list(APPEND kestrane_exports ${kestrane_last_export})
unset(kestrane_last_export)
