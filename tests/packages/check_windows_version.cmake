# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless MINIMUM (the Windows version "MAJOR.MINOR" that the release
# states) is the oldest Windows on which every PE file in TREE/bin finds
# every function that it imports from Windows' own DLLs, and every one of
# them says so in its header. MinGW-w64's own headers (COMPILER's, read in
# the C locale) are the oracle: a function that came with a later Windows is
# hidden below that version's _WIN32_WINNT. A probe that takes the address of
# each imported name must:
#   - compile at the newest _WIN32_WINNT, every name declared but those of
#     MinGW-w64's start-up code (whatever an empty program and an empty DLL
#     of COMPILER import too), which no installed header declares;
#   - compile at MINIMUM's _WIN32_WINNT;
#   - fail at the next older one, so that MINIMUM is not set higher than the
#     files need.
# Each PE file's subsystem version (which Windows' loader compares with its
# own) must be MINIMUM, and that of OWN_FILES, which this build links, its
# OS version too. README.md and the unpacked README.txt must give
# MINIMUM_NAME with MINIMUM.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../binaries/pe_reading.cmake")
set(ENV{LC_ALL} C)

# Sets `out` to "DLL|NAME" for each name that the PE file `file` imports, the
# DLL's name in lower case.
function(imported_names file out)
  pe_imports("${file}" unused names)
  set(lowered "")
  foreach(entry IN LISTS names)
    string(REGEX MATCH "^([^|]*)\\|(.*)$" unused "${entry}")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    list(APPEND lowered "${dll}|${CMAKE_MATCH_2}")
  endforeach()
  set(${out} "${lowered}" PARENT_SCOPE)
endfunction()

file(GLOB files "${TREE}/bin/*.exe" "${TREE}/bin/*.dll")
file(GLOB shipped_dlls RELATIVE "${TREE}/bin" "${TREE}/bin/*.dll")
string(TOLOWER "${shipped_dlls}" shipped_dlls)
set(windows_names "")
foreach(file IN LISTS files)
  cmake_path(GET file FILENAME name)
  tool_output(headers "${OBJDUMP}" -p "${file}")
  string(REGEX MATCH "\nMajorSubsystemVersion\t([0-9]+)\nMinorSubsystemVersion\t([0-9]+)" unused "${headers}")
  if(NOT "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}" STREQUAL MINIMUM)
    message(SEND_ERROR "bin\\${name} has subsystem version ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}, not ${MINIMUM}")
  endif()
  if(name IN_LIST OWN_FILES)
    string(REGEX MATCH "\nMajorOSystemVersion\t([0-9]+)\nMinorOSystemVersion\t([0-9]+)" unused "${headers}")
    if(NOT "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}" STREQUAL MINIMUM)
      message(SEND_ERROR "bin\\${name} has OS version ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}, not ${MINIMUM}")
    endif()
  endif()
  imported_names("${file}" names)
  foreach(entry IN LISTS names)
    string(REGEX REPLACE "\\|.*" "" dll "${entry}")
    if(NOT dll IN_LIST shipped_dlls)
      list(APPEND windows_names "${entry}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES windows_names)
list(SORT windows_names)
if(NOT windows_names)
  message(FATAL_ERROR "${TREE}/bin holds no PE file that imports from Windows")
endif()

set(work "${WORK_DIR}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

# MinGW-w64's start-up code: what empty programs (with main, and with wmain)
# and an empty DLL import.
file(WRITE "${work}/main.c" "int main(void) { return 0; }\n")
file(WRITE "${work}/wmain.c" "int wmain(void) { return 0; }\n")
file(WRITE "${work}/dll.c" "int kestrane_empty;\n")
run_tool(${COMPILER} -x c "${work}/main.c" -o "${work}/main.exe")
run_tool(${COMPILER} -x c -municode "${work}/wmain.c" -o "${work}/wmain.exe")
run_tool(${COMPILER} -x c -shared "${work}/dll.c" -o "${work}/empty.dll")
set(start_up "")
foreach(empty IN ITEMS main.exe wmain.exe empty.dll)
  imported_names("${work}/${empty}" names)
  list(APPEND start_up ${names})
endforeach()
list(TRANSFORM start_up REPLACE "^[^|]*\\|" "")

# Windows' versions as the headers name them (_WIN32_WINNT_VISTA 0x0600).
file(WRITE "${work}/versions.c" "#include <sdkddkver.h>\n")
tool_output(macros ${COMPILER} -x c -dM -E "${work}/versions.c")
string(REGEX MATCHALL "#define _WIN32_WINNT_[A-Z0-9]+ 0x0[0-9A-Fa-f]+" versions "${macros}")
list(TRANSFORM versions REPLACE "^#define _WIN32_WINNT_[A-Z0-9]+ 0x0*" "")
list(REMOVE_DUPLICATES versions)
set(values "")
foreach(version IN LISTS versions)
  math(EXPR value "0x${version}")
  list(APPEND values ${value})
endforeach()
list(SORT values COMPARE NATURAL)
list(GET values -1 newest)
string(REPLACE "." ";" parts "${MINIMUM}")
list(GET parts 0 major)
list(GET parts 1 minor)
math(EXPR minimum "${major} * 256 + ${minor}")
list(FIND values ${minimum} at)
if(at LESS 1)
  message(FATAL_ERROR "MinGW-w64's headers know no Windows older than ${MINIMUM} to compare it with")
endif()
math(EXPR at "${at} - 1")
list(GET values ${at} older)

# The probe, with each name's header: Windows' API, and the C runtime's.
set(probe "#include <windows.h>\n")
foreach(header IN ITEMS assert ctype direct errno fcntl io locale malloc process setjmp signal stdio stdlib
                        string sys/stat sys/utime time wchar wctype)
  string(APPEND probe "#include <${header}.h>\n")
endforeach()
string(APPEND probe "void *const imported[] = {\n")
set(probed "")
foreach(entry IN LISTS windows_names)
  string(REGEX REPLACE "^[^|]*\\|" "" name "${entry}")
  if(NOT name IN_LIST probed)
    list(APPEND probed "${name}")
    string(APPEND probe "  (void *)&${name},\n")
  endif()
endforeach()
string(APPEND probe "};\n")
file(WRITE "${work}/probe.c" "${probe}")

# Sets `out` to the probed names that the headers hide at _WIN32_WINNT `value`.
function(hidden_at value out)
  math(EXPR hex "${value}" OUTPUT_FORMAT HEXADECIMAL)
  execute_process(COMMAND ${COMPILER} -x c -fsyntax-only "-D_WIN32_WINNT=${hex}" "${work}/probe.c"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX MATCHALL "error: '[A-Za-z0-9_]+' undeclared" hidden "${output}")
  list(TRANSFORM hidden REPLACE "^error: '([^']+)'.*" "\\1")
  list(REMOVE_DUPLICATES hidden)
  if(NOT result EQUAL 0 AND NOT hidden)
    message(FATAL_ERROR "the probe of the imports fails at _WIN32_WINNT=${hex} for another reason:\n${output}")
  endif()
  set(${out} "${hidden}" PARENT_SCOPE)
endfunction()

hidden_at(${newest} unknown)
foreach(name IN LISTS unknown)
  if(NOT name IN_LIST start_up)
    message(SEND_ERROR "no header of MinGW-w64 that the check includes declares ${name}, "
      "which a shipped file imports: it cannot tell which Windows has it")
  endif()
endforeach()
hidden_at(${minimum} hidden)
list(REMOVE_ITEM hidden ${unknown} "")
foreach(name IN LISTS hidden)
  set(from "${windows_names}")
  list(FILTER from INCLUDE REGEX "\\|${name}$")
  list(TRANSFORM from REPLACE "^(.*)\\|(.*)$" "\\2 from \\1")
  message(SEND_ERROR "a shipped file imports ${from}, which Windows ${MINIMUM} does not have")
endforeach()
hidden_at(${older} hidden)
list(REMOVE_ITEM hidden ${unknown} "")
if(NOT hidden)
  math(EXPR hex "${older}" OUTPUT_FORMAT HEXADECIMAL)
  message(SEND_ERROR "every imported function exists on an older Windows too (_WIN32_WINNT ${hex}): "
    "the release could state that, not ${MINIMUM}")
endif()
message(STATUS "${TREE}/bin: ${MINIMUM} is the oldest Windows with every imported function; "
  "older ones lack ${hidden}")

foreach(readme IN ITEMS "${README}" "${TREE}/README.txt")
  file(READ "${readme}" text)
  string(REGEX REPLACE "[ \r\n]+" " " text "${text}")
  string(FIND "${text}" "${MINIMUM_NAME} (${MINIMUM})" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${readme} does not give the oldest Windows that the release runs on, "
      "\"${MINIMUM_NAME} (${MINIMUM})\"")
  endif()
endforeach()
