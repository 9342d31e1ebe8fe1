# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless each PE file of FILES carries a version resource for VERSION
# (its text) and VERSION_NUMBERS (major.minor.patch.tweak) that names the product and the file itself, and PROGRAM
# also an application manifest that runs it as the invoking user. Read with
# windres (RC_COMPILER), which turns a file's resources back into .rc text.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

string(REPLACE "." ", " version_numbers "${VERSION_NUMBERS}")
foreach(file IN LISTS FILES)
  tool_output(resources "${RC_COMPILER}" -i "${file}" -O rc)
  cmake_path(GET file FILENAME name)
  literal_pattern("${name}" name_pattern)
  literal_pattern("${VERSION}" version)
  expect("${resources}" "\n FILEVERSION ${version_numbers}\n" "${file}: no FILEVERSION ${VERSION_NUMBERS}")
  expect("${resources}" "\n PRODUCTVERSION ${version_numbers}\n" "${file}: no PRODUCTVERSION ${VERSION_NUMBERS}")
  expect("${resources}" "VALUE \"FileVersion\", \"${version}\"" "${file}: no FileVersion string ${VERSION}")
  expect("${resources}" "VALUE \"ProductVersion\", \"${version}\"" "${file}: no ProductVersion string ${VERSION}")
  expect("${resources}" "VALUE \"ProductName\", \"Kestrane\"" "${file}: no ProductName")
  expect("${resources}" "VALUE \"OriginalFilename\", \"${name_pattern}\"" "${file}: OriginalFilename is not ${name}")
  expect("${resources}" "VALUE \"FileDescription\", \"[^\"]+\"" "${file}: no FileDescription")
  expect("${resources}" "VALUE \"LegalCopyright\", \"Copyright [^\"]+\"" "${file}: no LegalCopyright")
  if(file STREQUAL PROGRAM)
    expect("${resources}" "\n1 24 /\\* RT_MANIFEST \\*/\n" "${file}: no application manifest")
    expect("${resources}" "requestedExecutionLevel level=\"\"asInvoker\"\"" "${file}: the manifest does not ask for asInvoker")
    expect("${resources}" "supportedOS Id=" "${file}: the manifest names no supported Windows version")
  endif()
endforeach()
