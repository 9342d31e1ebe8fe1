# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless each PE file of FILES carries a version resource for VERSION
# (its text) and VERSION_NUMBERS (major.minor.patch.tweak) that names the
# product and the file itself, marks a VERSION between releases (and only
# such a one) as a prerelease built from COMMIT, and PROGRAM also an
# application manifest of VERSION_NUMBERS that runs it as the invoking user
# on exactly the Windows versions from MINIMUM ("MAJOR.MINOR") on:
# well-formed XML (Windows refuses to start a program whose manifest is not;
# Wine ignores it), read with XMLLINT, with the elements that Windows
# requires. Read with windres (RC_COMPILER), which turns a file's resources
# back into .rc text.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# Fails unless the manifest in `resources` (windres' .rc text) is well-formed
# and has the elements that Windows requires.
function(check_manifest file resources)
  # Its bytes, one string literal to a line, with "" for a quote.
  if(NOT resources MATCHES "\n1 24 /\\* RT_MANIFEST \\*/\nBEGIN\n((  \"[^\n]*\"\n)*)END\n")
    message(SEND_ERROR "${file}: no application manifest")
    return()
  endif()
  string(REGEX REPLACE "(^|\n)  \"([^\n]*)\"" "\\1\\2" manifest "${CMAKE_MATCH_1}")
  string(REPLACE "\n" "" manifest "${manifest}")
  string(REPLACE "\\n" "\n" manifest "${manifest}")
  string(REPLACE "\"\"" "\"" manifest "${manifest}")
  cmake_path(GET file FILENAME name)
  set(copy "${WORK_DIR}/${name}.manifest")
  file(WRITE "${copy}" "${manifest}")
  execute_process(COMMAND "${XMLLINT}" --noout "${copy}" RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "${file}: the manifest is not well-formed XML, which Windows refuses to start:\n${errors}")
    return()
  endif()
  # What a program's manifest must hold, as XPath (names in their namespaces).
  set(asm "namespace-uri()='urn:schemas-microsoft-com:asm.v1'")
  set(asm3 "namespace-uri()='urn:schemas-microsoft-com:asm.v3'")
  set(compatibility "namespace-uri()='urn:schemas-microsoft-com:compatibility.v1'")
  set(root "/*[local-name()='assembly' and ${asm}]")
  set(requirements
    "the root element assembly, of manifestVersion 1.0|${root}[@manifestVersion='1.0']"
    "first an assemblyIdentity of type win32, with a name, of version ${VERSION_NUMBERS}|${root}/*[1][local-name()='assemblyIdentity' and ${asm} and @type='win32' and string-length(@name)>0 and @version='${VERSION_NUMBERS}']"
    "a requestedExecutionLevel asInvoker, with uiAccess false|${root}/*[local-name()='trustInfo' and ${asm3}]/*[local-name()='security' and ${asm3}]/*[local-name()='requestedPrivileges' and ${asm3}]/*[local-name()='requestedExecutionLevel' and ${asm3} and @level='asInvoker' and @uiAccess='false']")
  foreach(requirement IN LISTS requirements)
    string(REGEX MATCH "^([^|]*)\\|(.*)$" unused "${requirement}")
    set(what "${CMAKE_MATCH_1}")
    tool_output(found "${XMLLINT}" --xpath "boolean(${CMAKE_MATCH_2})" "${copy}")
    string(STRIP "${found}" found)
    if(NOT found STREQUAL "true")
      message(SEND_ERROR "${file}: the manifest lacks ${what}")
    endif()
  endforeach()

  # The Windows versions that it says the program supports: exactly those
  # from MINIMUM on, by the Ids that Microsoft documents for them. A version
  # left out runs the program in the compatibility context of an older one.
  set(documented_ids
    "6.0|{e2011457-1546-43c5-a5fe-008deee3d3f0}|Windows Vista"
    "6.1|{35138b9a-5d96-4fbd-8e2d-a2440225f93a}|Windows 7"
    "6.2|{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}|Windows 8"
    "6.3|{1f676c76-80e1-4239-95bb-83d0f6d0da78}|Windows 8.1"
    "10.0|{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}|Windows 10 and 11")
  set(expected "")
  foreach(entry IN LISTS documented_ids)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 version)
    if(version VERSION_GREATER_EQUAL MINIMUM)
      list(GET fields 1 id)
      list(GET fields 2 name)
      list(APPEND expected "${id}")
      set(name_of_${id} "${name}")
    endif()
  endforeach()
  execute_process(COMMAND "${XMLLINT}" --xpath
      "${root}/*[local-name()='compatibility' and ${compatibility}]/*[local-name()='application' and ${compatibility}]/*[local-name()='supportedOS' and ${compatibility}]/@Id"
      "${copy}"
    OUTPUT_VARIABLE ids ERROR_QUIET)  # (no Id at all is an error to xmllint)
  string(REGEX MATCHALL "Id=\"[^\"]*\"" ids "${ids}")
  list(TRANSFORM ids REPLACE "^Id=\"(.*)\"$" "\\1")
  list(TRANSFORM ids TOLOWER)
  foreach(id IN LISTS expected)
    if(NOT id IN_LIST ids)
      message(SEND_ERROR "${file}: the manifest does not say that the program supports ${name_of_${id}} "
        "(supportedOS ${id})")
    endif()
  endforeach()
  foreach(id IN LISTS ids)
    if(NOT id IN_LIST expected)
      message(SEND_ERROR "${file}: the manifest names supportedOS ${id}, which is not Microsoft's Id of "
        "a Windows from ${MINIMUM} on")
    endif()
  endforeach()
endfunction()

# Fails unless the version resource in `resources` marks a build between
# releases, whose version is more than the release's MAJOR.MINOR.PATCH, as a
# prerelease and a private build (VS_FF_PRERELEASE and VS_FF_PRIVATEBUILD)
# whose PrivateBuild string names COMMIT, and a release as neither.
function(check_release_flags file resources)
  set(flags 0)  # (windres leaves out a FILEFLAGS of 0)
  if(resources MATCHES "\n FILEFLAGS (0x[0-9a-f]+|[0-9]+)\n")
    math(EXPR flags "${CMAKE_MATCH_1}")
  endif()
  math(EXPR marks "${flags} & 0xa" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR flags "${flags}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+" release "${VERSION_NUMBERS}")
  string(REGEX MATCH "VALUE \"PrivateBuild\", \"([^\"]*)\"" private_build "${resources}")
  set(private_build "${CMAKE_MATCH_1}")
  if(VERSION STREQUAL release)
    if(NOT marks EQUAL 0)
      message(SEND_ERROR "${file}: the release ${VERSION} is marked as a prerelease or a private build "
        "(FILEFLAGS ${flags})")
    endif()
    if(private_build)
      message(SEND_ERROR "${file}: the release ${VERSION} has a PrivateBuild string, \"${private_build}\"")
    endif()
  else()
    if(NOT marks EQUAL 0xa)
      message(SEND_ERROR "${file}: ${VERSION}, a build between releases, is not marked as a prerelease "
        "and a private build (FILEFLAGS ${flags}, without all of VS_FF_PRERELEASE|VS_FF_PRIVATEBUILD, 0xa)")
    endif()
    string(FIND "${private_build}" "${COMMIT}" at)
    if(NOT private_build OR at EQUAL -1)
      message(SEND_ERROR "${file}: ${VERSION}, a build between releases, has no PrivateBuild string "
        "that names its commit ${COMMIT} (it has \"${private_build}\")")
    endif()
  endif()
endfunction()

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
  check_release_flags("${file}" "${resources}")
  if(file STREQUAL PROGRAM)
    check_manifest("${file}" "${resources}")
  endif()
endforeach()
