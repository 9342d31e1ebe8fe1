# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless README.txt of the unpacked Windows tree TREE says of each PE
# file in its bin folder what the file shows, read as the checks read PE
# files (pe_reading.cmake, never the packing's own reading), exactly, both
# ways:
#   - its table of which file loads which DLL: for each file two lines,
#     "  bin\FILE   DLL, DLL" (or "none of bin\"), the DLLs of bin that its
#     import table names, then "   Windows' DLL, DLL", all the others;
#   - its hardening table, "  bin\FILE   ASLR, DEP, ..." (or "none"): ASLR
#     (DYNAMIC_BASE; "high-entropy ASLR" with HIGH_ENTROPY_VA too) and DEP
#     (NX_COMPAT) from the file's header, "stack protector" where it holds
#     GCC's __stack_chk_fail and "_FORTIFY_SOURCE" where it holds a checked
#     function, from the symbols of its FILE.debug in DEBUG_DIR (the files
#     themselves are stripped); and every file that imports ADVAPI32's
#     CryptAcquireContextA, which the text says only the stack protectors
#     call, has one.
# And, given WINE_RUN (run in the prefix PREFIX), what Windows loads for
# bin\Nurvask.exe, as Wine's loader reports it (WINEDEBUG=+module): when the
# program starts (DllMain's lpReserved not NULL), the DLLs of bin that the
# DLL table leads to from Nurvask.exe, and each Windows DLL that it names;
# once it runs (NULL: loaded on request), no DLL of bin, and the
# cryptographic provider that README.txt names. Read with OBJDUMP and NM.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../binaries/pe_reading.cmake")

file(READ "${TREE}/README.txt" readme)  # (without its CRs)

# Sets `out` to the rows of README.txt's section `title` (up to the next
# heading).
function(readme_section title out)
  string(FIND "${readme}" "\n${title}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "README.txt has no section \"${title}\"")
  endif()
  string(SUBSTRING "${readme}" ${at} -1 section)
  string(REGEX REPLACE "^\n[^\n]+\n-+\n" "" section "${section}")
  string(REGEX REPLACE "\n[^\n]+\n-+\n.*" "" section "${section}")
  set(${out} "${section}" PARENT_SCOPE)
endfunction()

# Reports (and goes on) unless the lists `said` (README.txt's) and `shown`
# (what `source` shows) hold the same items, whatever their order and case:
# `what` says whose they are.
function(expect_same said shown what source)
  foreach(list IN ITEMS said shown)
    list(TRANSFORM ${list} TOLOWER OUTPUT_VARIABLE ${list}_lower)
    list(SORT ${list}_lower)
    list(SORT ${list} CASE INSENSITIVE)
    string(REPLACE ";" ", " ${list} "${${list}}")
    if(${list} STREQUAL "")
      set(${list} nothing)
    endif()
  endforeach()
  if(NOT said_lower STREQUAL shown_lower)
    message(SEND_ERROR "README.txt says that ${what} ${said}, where ${source} ${shown}")
  endif()
endfunction()

file(GLOB pe_files RELATIVE "${TREE}/bin" "${TREE}/bin/*.exe" "${TREE}/bin/*.dll")
file(GLOB shipped_dlls RELATIVE "${TREE}/bin" "${TREE}/bin/*.dll")
string(TOLOWER "${shipped_dlls}" shipped_dlls)

readme_section("Which file loads which DLL" section)
string(REGEX MATCHALL "\n  bin.[^ \n]+ +[^\n]+\n +Windows' [^\n]+" dll_rows "${section}")
readme_section("Hardening" section)
string(REGEX MATCHALL "\n  bin.[^ \n]+ +[^\n]+" hardening_rows "${section}")
foreach(table IN ITEMS dll hardening)
  set(listed_in_${table} "")
  foreach(row IN LISTS ${table}_rows)
    string(REGEX MATCH "^\n  bin.([^ \n]+) +([^\n]+)(\n +Windows' ([^\n]+))?$" unused "${row}")
    set(name "${CMAKE_MATCH_1}")
    list(APPEND listed_in_${table} "${name}")
    string(REPLACE ", " ";" ${table}_${name} "${CMAKE_MATCH_2}")
    if(table STREQUAL "dll")
      string(REPLACE ", " ";" windows_${name} "${CMAKE_MATCH_4}")
    endif()
  endforeach()
  foreach(name IN LISTS listed_in_${table})
    if(NOT name IN_LIST pe_files)
      message(SEND_ERROR "README.txt's ${table} table has a row for bin\\${name}, which the archive does not hold")
    endif()
  endforeach()
endforeach()

set(crypt_importers "")
foreach(name IN LISTS pe_files)
  if(NOT name IN_LIST listed_in_dll)
    message(SEND_ERROR "README.txt does not say which DLLs bin\\${name} loads")
  else()
    pe_imports("${TREE}/bin/${name}" dlls names)
    set(own "")
    set(windows "")
    foreach(dll IN LISTS dlls)
      string(TOLOWER "${dll}" lower)
      if(lower IN_LIST shipped_dlls)
        list(APPEND own "${dll}")
      else()
        list(APPEND windows "${dll}")
      endif()
    endforeach()
    list(REMOVE_ITEM dll_${name} "none of bin\\")
    expect_same("${dll_${name}}" "${own}" "bin\\${name} loads from bin" "its import table names")
    expect_same("${windows_${name}}" "${windows}" "bin\\${name} loads of Windows'" "its import table names")
    if(names MATCHES "(^|;)ADVAPI32\\.dll\\|CryptAcquireContextA(;|$)")
      list(APPEND crypt_importers "${name}")
    endif()
  endif()

  if(NOT name IN_LIST listed_in_hardening)
    message(SEND_ERROR "README.txt's hardening table has no row for bin\\${name}")
    continue()
  endif()
  pe_characteristics("${TREE}/bin/${name}" flags)
  set(shown "")
  if("DYNAMIC_BASE" IN_LIST flags AND "HIGH_ENTROPY_VA" IN_LIST flags)
    list(APPEND shown "high-entropy ASLR")
  elseif("DYNAMIC_BASE" IN_LIST flags)
    list(APPEND shown ASLR)
  endif()
  if("NX_COMPAT" IN_LIST flags)
    list(APPEND shown DEP)
  endif()
  if(NOT EXISTS "${DEBUG_DIR}/${name}.debug")
    message(FATAL_ERROR "no ${name}.debug in ${DEBUG_DIR}")
  endif()
  tool_output(symbols "${NM}" --defined-only "${DEBUG_DIR}/${name}.debug")
  if(symbols MATCHES "${pe_stack_protector_symbol}")
    list(APPEND shown "stack protector")
  elseif(name IN_LIST crypt_importers)
    message(SEND_ERROR "bin\\${name} imports CryptAcquireContextA, which README.txt says only the "
      "stack protectors call, but it has none")
  endif()
  if(symbols MATCHES "${pe_checked_call_symbol}")
    list(APPEND shown _FORTIFY_SOURCE)
  endif()
  list(REMOVE_ITEM hardening_${name} none)
  expect_same("${hardening_${name}}" "${shown}" "bin\\${name} has" "the file shows")
endforeach()

if(NOT WINE_RUN)
  return()
endif()
# What Wine's loader loads for the program: each DLL that it attaches, with
# DllMain's lpReserved, which Windows gives as NULL for a DLL loaded on
# request and not NULL for one loaded when the program starts.
set(ENV{WINEDEBUG} "+module")
unset(ENV{WINEPATH})
execute_process(COMMAND "${WINE_RUN}" "${PREFIX}" "${TREE}/bin/Nurvask.exe"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE trace)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "bin\\Nurvask.exe failed under Wine (${result})")
endif()
string(REGEX MATCHALL "process_attach \\(L\"[^\"]+\",[0-9A-Fa-f]+\\) - START" attached "${trace}")
if(NOT attached)
  message(FATAL_ERROR "Wine's loader reported no DLL that it attached for bin\\Nurvask.exe (WINEDEBUG=+module)")
endif()
set(at_start "")
set(on_request "")
foreach(entry IN LISTS attached)
  string(REGEX MATCH "\\(L\"([^\"]+)\",([0-9A-Fa-f]+)\\)" unused "${entry}")
  string(TOLOWER "${CMAKE_MATCH_1}" dll)
  if(CMAKE_MATCH_2 MATCHES "^0+$")
    list(APPEND on_request "${dll}")
  else()
    list(APPEND at_start "${dll}")
  endif()
endforeach()
list(REMOVE_DUPLICATES on_request)

# The DLLs of bin that the table leads to from the program, and the Windows
# DLLs that it names on the way.
set(listed_lower "${listed_in_dll}")
list(TRANSFORM listed_lower TOLOWER)
set(reached "")
set(windows_named "")
set(next Nurvask.exe)
while(next)
  list(POP_FRONT next name)
  list(APPEND windows_named ${windows_${name}})
  foreach(dll IN LISTS dll_${name})
    string(TOLOWER "${dll}" lower)
    list(FIND listed_lower "${lower}" row)
    if(NOT lower IN_LIST reached AND lower IN_LIST shipped_dlls AND row GREATER -1)
      list(APPEND reached "${lower}")
      list(GET listed_in_dll ${row} row_name)
      list(APPEND next "${row_name}")
    endif()
  endforeach()
endwhile()
set(loaded_from_bin "")
foreach(dll IN LISTS at_start)
  if(dll IN_LIST shipped_dlls)
    list(APPEND loaded_from_bin "${dll}")
  endif()
endforeach()
expect_same("${reached}" "${loaded_from_bin}" "the program starts with, of bin," "Wine loads")
list(TRANSFORM windows_named TOLOWER)
list(REMOVE_DUPLICATES windows_named)
foreach(dll IN LISTS windows_named)
  if(NOT dll IN_LIST at_start)
    message(SEND_ERROR "README.txt says that the program starts with Windows' ${dll}, which Wine does "
      "not load for it")
  endif()
endforeach()
foreach(dll IN LISTS on_request)
  if(dll IN_LIST shipped_dlls)
    message(SEND_ERROR "${dll} of bin is loaded on request once the program runs, which README.txt says "
      "no file does")
  endif()
endforeach()
string(REGEX REPLACE "[ \n]+" " " text "${readme}")
if(NOT text MATCHES "cryptographic provider, ([A-Za-z0-9_]+\\.dll),")
  message(FATAL_ERROR "README.txt does not name the cryptographic provider that ADVAPI32.dll loads "
    "(\"cryptographic provider, NAME.dll,\")")
endif()
string(TOLOWER "${CMAKE_MATCH_1}" provider)
if(NOT provider IN_LIST on_request)
  string(REPLACE ";" ", " on_request "${on_request}")
  message(SEND_ERROR "README.txt says that ADVAPI32.dll loads ${CMAKE_MATCH_1} once the program runs, "
    "where Wine loads ${on_request}")
endif()
string(REPLACE ";" ", " at_start "${at_start}")
string(REPLACE ";" ", " on_request "${on_request}")
message(STATUS "Wine loads for bin\\Nurvask.exe as it starts ${at_start}; on request ${on_request}")
