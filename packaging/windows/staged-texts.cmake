# SPDX-License-Identifier: MIT
# Included by cmake/cpack-pre-build.cmake for a Windows archive: writes into
# the staged texts what the staged files and the packing machine show, in
# place of their marker lines. In THIRD-PARTY-NOTICES.txt:
#   [the Debian packages]    the Debian packages, with their versions, that
#                            hold the files CPACK_KESTRANE_DEBIAN_SOURCES, the
#                            runtime DLLs and the static code that the build
#                            links in, as dpkg knows them
# In README.txt (README.txt.in):
#   [the files' DLLs]        each PE file of bin\, with the DLLs that its
#                            import table names: those of bin\, then Windows'
#   [the files' hardening]   each one's ASLR and DEP (its header's
#                            DllCharacteristics), and whether its code has
#                            stack-protector guards or _FORTIFY_SOURCE's
#                            checked calls (the symbols of its FILE.debug, in
#                            CPACK_KESTRANE_DEBUG_DIRS; the staged files are
#                            stripped)
# read with CPACK_KESTRANE_OBJDUMP and CPACK_KESTRANE_NM.
file(GLOB_RECURSE readme "${CPACK_TEMPORARY_DIRECTORY}/README.txt")
if(NOT readme)
  return()  # the debug archive
endif()
cmake_path(GET readme PARENT_PATH top)
file(GLOB programs RELATIVE "${top}/bin" "${top}/bin/*.exe")
file(GLOB dlls RELATIVE "${top}/bin" "${top}/bin/*.dll")
list(SORT programs CASE INSENSITIVE)
list(SORT dlls CASE INSENSITIVE)
string(TOLOWER "${dlls}" shipped)

function(run out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# Replaces in the staged text `file` the marker line of each pair of ARGN,
# the marker's words and its rows ("[words]" alone on its line). file(READ)
# drops each CR, and every line is written with CR LF again.
function(fill_markers file)
  file(READ "${file}" text)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs words rows)
    string(FIND "${text}" "[${words}]\n" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${file} has no line \"[${words}]\" for its rows")
    endif()
    string(REPLACE "[${words}]\n" "${rows}" text "${text}")
  endwhile()
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${file}" "${text}")
endfunction()

set(env "${CMAKE_COMMAND}" -E env LC_ALL=C)
set(dll_rows "")
set(hardening_rows "")
foreach(name IN LISTS programs dlls)
  run(headers ${env} "${CPACK_KESTRANE_OBJDUMP}" -p "${top}/bin/${name}")
  string(REGEX MATCHALL "\tDLL Name: [^\n]+" imports "${headers}")
  list(TRANSFORM imports REPLACE "^\tDLL Name: " "")
  set(own "")
  set(windows "")
  foreach(dll IN LISTS imports)
    string(TOLOWER "${dll}" lower)
    if(lower IN_LIST shipped)
      list(APPEND own "${dll}")
    else()
      list(APPEND windows "${dll}")
    endif()
  endforeach()
  list(SORT own CASE INSENSITIVE)
  list(SORT windows CASE INSENSITIVE)
  string(JOIN ", " own ${own})
  string(JOIN ", " windows ${windows})
  if(own STREQUAL "")
    set(own "none of bin\\")
  endif()
  string(LENGTH "${name}" length)
  math(EXPR pad "22 - ${length}")
  string(REPEAT " " ${pad} padding)
  string(APPEND dll_rows "  bin\\${name}${padding}${own}\n                            Windows' ${windows}\n")

  string(REGEX MATCH "\nDllCharacteristics[^\n]*\n(\t+[A-Z_]+\n)*" characteristics "${headers}")
  set(kinds "")
  if(characteristics MATCHES "\tHIGH_ENTROPY_VA\n" AND characteristics MATCHES "\tDYNAMIC_BASE\n")
    list(APPEND kinds "high-entropy ASLR")
  elseif(characteristics MATCHES "\tDYNAMIC_BASE\n")
    list(APPEND kinds ASLR)
  endif()
  if(characteristics MATCHES "\tNX_COMPAT\n")
    list(APPEND kinds DEP)
  endif()
  find_file(debug_file "${name}.debug" PATHS ${CPACK_KESTRANE_DEBUG_DIRS} NO_DEFAULT_PATH NO_CACHE)
  if(NOT debug_file)
    message(FATAL_ERROR "no ${name}.debug in ${CPACK_KESTRANE_DEBUG_DIRS}")
  endif()
  run(symbols ${env} "${CPACK_KESTRANE_NM}" --defined-only "${debug_file}")
  unset(debug_file)
  if(symbols MATCHES " T _?__stack_chk_fail\n")
    list(APPEND kinds "stack protector")
  endif()
  if(symbols MATCHES " T _?__[a-z0-9_]+_chk\n")
    list(APPEND kinds "_FORTIFY_SOURCE")
  endif()
  string(JOIN ", " kinds ${kinds})
  if(kinds STREQUAL "")
    set(kinds "none")
  endif()
  string(APPEND hardening_rows "  bin\\${name}${padding}${kinds}\n")
endforeach()

set(package_rows "")
set(packages "")
foreach(source IN LISTS CPACK_KESTRANE_DEBIAN_SOURCES)
  run(owner dpkg-query --search "${source}")
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  list(APPEND packages "${owner}")
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
foreach(package IN LISTS packages)
  run(version dpkg-query --show "--showformat=\${Version}" "${package}")
  string(LENGTH "${package}" length)
  math(EXPR pad "36 - ${length}")
  string(REPEAT " " ${pad} padding)
  string(APPEND package_rows "  ${package}${padding}${version}\n")
endforeach()

fill_markers("${readme}" "the files' DLLs" "${dll_rows}" "the files' hardening" "${hardening_rows}")
fill_markers("${top}/THIRD-PARTY-NOTICES.txt" "the Debian packages" "${package_rows}")
