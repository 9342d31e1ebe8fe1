# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the release's NOTICES (THIRD-PARTY-NOTICES.txt) covers every
# component whose code the release ships, found in the shipped files
# themselves: the debug information of each of them (the FILE.debug files in
# DEBUG_DIR, from the debug archive, read with OBJDUMP and NM):
#   - each compile unit of its DWARF, by its source path, and for
#     MinGW-w64's code each file of its line tables that MinGW-w64's own
#     build compiled in (a header such as winpthreads' pthread.h, not one of
#     the installed headers, which Debian's copyright file does not name);
#   - each namespace of its DWARF outside the C++ implementation's own names
#     (a library that another one carries inside it, as libstdc++ carries
#     fast_float and Ryu);
#   - in the files that this build links (those with units of the project's
#     own), the code of the toolchain's static libraries, which have no
#     DWARF: a global symbol that one of the libraries in GCC_LIBRARY_DIR
#     defines. (The runtime DLLs were linked with DWARF for all they hold,
#     and define names that other static libraries define too.)
# What is not in the tables below fails the check, so a toolchain that links
# in new code fails it until the notices and the tables name that code.
# Each component must have a section of its own, headed "N. NAME", holding
# its licence texts (or a section "X. NAME" that several share holding
# them), each whole, as Debian's files give them: for MinGW-w64's
# code the licence and copyright lines that Debian's copyright file
# MINGW_COPYRIGHT (machine-readable) gives each of its source files; for
# GCC's, the GCC Runtime Library Exception of GCC_COPYRIGHT and the GPL of
# COMMON_LICENSES.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# Compile units: a pattern on "PATH\nCOMPILATION FOLDER" => the component;
# MinGW-w64's take their licences from MINGW_COPYRIGHT, file by file.
set(unit_components
  "^\\./(library|driver)/=>Kestrane"
  "^\\./mingw-w64-crt/=>MinGW-w64 runtime"
  "^\\./mingw-w64-libraries/winpthreads/=>winpthreads"
  "(^|/)libgcc(/|$)=>libgcc"
  "(^|/)libstdc\\+\\+-v3(/|$)=>libstdc++")
set(dep5_components "MinGW-w64 runtime" winpthreads)
# Namespaces that are not the implementation's own => the component.
set(namespace_components "^kestrane$=>Kestrane" "^fast_float$=>fast_float" "^ryu$=>Ryu")
# Static libraries of GCC_LIBRARY_DIR => the component.
set(archive_components
  "^libgcc(_eh)?\\.a$=>libgcc" "^libssp(_nonshared)?\\.a$=>libssp" "^lib(std|sup)c\\+\\+[a-z]*\\.a$=>libstdc++")

# Sets `out` to the component of `table` whose pattern `subject` matches, or
# to nothing.
function(component_of table subject out)
  set(${out} "" PARENT_SCOPE)
  foreach(row IN LISTS ${table})
    string(FIND "${row}" "=>" at)
    string(SUBSTRING "${row}" 0 ${at} pattern)
    if(subject MATCHES "${pattern}")
      math(EXPR at "${at} + 2")
      string(SUBSTRING "${row}" ${at} -1 component)
      set(${out} "${component}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Component | its licence texts and copyright lines: "file|PATH" (all of
# it), "part|PATH|FIRST LINE|LAST LINE", "dep5|LICENCE" (from
# MINGW_COPYRIGHT), "line|TEXT" (one line that must be there); ";" between.
set(gcc_runtime_licence
  "part|${GCC_COPYRIGHT}|Version 3.1, 31 March 2009|requirements of the license of GCC."
  "file|${COMMON_LICENSES}/GPL-3")
set(licences_libstdc++ ${gcc_runtime_licence})
set(licences_libgcc ${gcc_runtime_licence})
set(licences_libssp ${gcc_runtime_licence})
set(licences_fast_float "dep5|expat" "line|Copyright (c) 2021 The fast_float authors")
set(licences_Ryu "file|${COMMON_LICENSES}/Apache-2.0" "line|Copyright 2018 Ulf Adams")

# Text made safe for CMake's lists (no ";" or brackets), and compared with
# all runs of white space as one blank.
function(escape text out)
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<bracket>" text "${text}")
  string(REPLACE "]" "</bracket>" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(normalise text out)
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
function(read_text path out)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: the Debian package that holds it is not installed")
  endif()
  file(READ "${path}" text)
  escape("${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

read_text("${NOTICES}" notices)
string(REPLACE "\r\n" "\n" notices "${notices}")
# Its sections, each headed "N. NAME" (a component's) or "X. NAME" (a
# licence text that several components share) over a line of "=". A
# component's texts must be in its own section or in a shared one.
string(REGEX REPLACE "\n(([0-9]+|[A-Z])\\. [^\n]*\n=+\n)" "\n<section>\\1" sections "${notices}")
string(REPLACE "<section>" ";" sections "${sections}")
set(shared_sections "")
foreach(section IN LISTS sections)
  if(section MATCHES "^[A-Z]\\. ")
    string(APPEND shared_sections " ${section}")
  endif()
endforeach()

# MINGW_COPYRIGHT's paragraphs: each Files paragraph as stanza_N_* (its
# patterns as one regular expression, its copyright lines, its licence's name
# and text), and each standalone licence text as licence_text_NAME.
read_text("${MINGW_COPYRIGHT}" copyright)
string(REGEX REPLACE "\n[ \t]*\n" "\n<paragraph>" copyright "${copyright}")
string(REPLACE "<paragraph>" ";" paragraphs "${copyright}")
set(field "[ \t]*([^\n]*)((\n[ \t][^\n]*)*)")  # its first line, then the rest
set(stanzas 0)
foreach(paragraph IN LISTS paragraphs)
  string(STRIP "${paragraph}" paragraph)
  if(NOT paragraph MATCHES "(^|\n)License:${field}")
    continue()
  endif()
  set(licence "${CMAKE_MATCH_2}")
  set(text "${CMAKE_MATCH_3}")
  string(REGEX REPLACE "(^|\n)[ \t]*\\.[ \t]*(\n|$)" "\\1\\2" text "${text}")  # " ." is a blank line
  if(NOT paragraph MATCHES "^Files:${field}")
    set(licence_text_${licence} "${text}")
    continue()
  endif()
  string(STRIP "${CMAKE_MATCH_1}${CMAKE_MATCH_2}" patterns)
  string(REGEX REPLACE "[ \t\n]+" ";" patterns "${patterns}")
  set(expression "")
  foreach(pattern IN LISTS patterns)
    literal_pattern("${pattern}" pattern)
    string(REPLACE "\\*" ".*" pattern "${pattern}")
    string(REPLACE "\\?" "." pattern "${pattern}")
    list(APPEND expression "${pattern}")
  endforeach()
  string(JOIN "|" expression ${expression})
  set(stanza_${stanzas}_files "^(${expression})$")
  set(stanza_${stanzas}_exact "${patterns}")
  set(stanza_${stanzas}_licence "${licence}")
  set(stanza_${stanzas}_text "${text}")
  set(stanza_${stanzas}_copyright "")
  if(paragraph MATCHES "\nCopyright:${field}")
    string(REGEX REPLACE "\n[ \t]+" "\n" lines "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    string(REPLACE "\n" ";" lines "${lines}")
    list(REMOVE_ITEM lines public-domain)
    set(stanza_${stanzas}_copyright "${lines}")
  endif()
  math(EXPR stanzas "${stanzas} + 1")
endforeach()
math(EXPR last_stanza "${stanzas} - 1")

# Fails unless the sections of `component` hold `text`, which covers `what`.
function(expect_text component text what)
  string(MAKE_C_IDENTIFIER "${component}" key)
  normalise("${text}" flat)
  string(FIND "${scope_${key}}" "${flat}" at)
  if(at EQUAL -1)
    string(SUBSTRING "${flat}" 0 160 start)
    string(REPLACE "<semicolon>" ";" start "${start}")
    message(SEND_ERROR "THIRD-PARTY-NOTICES.txt lacks the text that covers ${what}, which begins: ${start}")
  endif()
endfunction()

# Fails unless the notices hold the texts `licences` (as in the table above)
# of `component`, found in `where`.
function(expect_licences component where)
  foreach(licence IN LISTS ARGN)
    string(REPLACE "|" ";" fields "${licence}")
    list(POP_FRONT fields kind)
    if(kind STREQUAL "file")
      read_text("${fields}" text)
      expect_text("${component}" "${text}" "${component} (${where}): ${fields}")
    elseif(kind STREQUAL "part")
      list(GET fields 0 path)
      list(GET fields 1 first)
      list(GET fields 2 last)
      read_text("${path}" text)
      string(FIND "${text}" "${first}" begin)
      string(FIND "${text}" "${last}" end)
      if(begin EQUAL -1 OR end LESS begin)
        message(FATAL_ERROR "${path} has no text from \"${first}\" to \"${last}\"")
      endif()
      string(LENGTH "${last}" length)
      math(EXPR length "${end} + ${length} - ${begin}")
      string(SUBSTRING "${text}" ${begin} ${length} text)
      expect_text("${component}" "${text}" "${component} (${where}): ${path}")
    elseif(kind STREQUAL "dep5")
      if(NOT DEFINED licence_text_${fields})
        message(FATAL_ERROR "${MINGW_COPYRIGHT} has no text of the licence ${fields}")
      endif()
      expect_text("${component}" "${licence_text_${fields}}" "${component} (${where}): the ${fields} licence of ${MINGW_COPYRIGHT}")
    else()
      expect_text("${component}" "${fields}" "${component} (${where})")
    endif()
  endforeach()
endfunction()

# Fails unless `component` has a section of the notices.
set(components_seen "")
function(expect_component component where)
  list(FIND components_seen "${component}" seen)
  if(NOT seen EQUAL -1 OR component STREQUAL "Kestrane")
    return()
  endif()
  set(components_seen ${components_seen} "${component}" PARENT_SCOPE)
  literal_pattern("${component}" pattern)
  set(own "")
  foreach(section IN LISTS sections)
    if(section MATCHES "^[0-9]+\\. ${pattern}[ ,:\n]")
      set(own "${section}")
    endif()
  endforeach()
  if(own STREQUAL "")
    message(SEND_ERROR "THIRD-PARTY-NOTICES.txt has no section headed with a number and ${component} "
      "(found in ${where})")
  endif()
  string(MAKE_C_IDENTIFIER "${component}" key)
  normalise("${own} ${shared_sections}" scope)
  set(scope_${key} "${scope}")
  set(scope_${key} "${scope}" PARENT_SCOPE)
  expect_licences("${component}" "${where}" ${licences_${component}})
endfunction()

# Fails unless a component of `table` covers `subject`, and that component has
# its notices; `found_in` says where it was found, `holding` what holds it.
# A macro: expect_component records what it has seen in its caller's scope.
macro(expect_covered table subject found_in holding)
  component_of(${table} "${subject}" component)
  if(component STREQUAL "")
    message(SEND_ERROR "${holding}, which no component of THIRD-PARTY-NOTICES.txt covers")
  else()
    expect_component("${component}" "${found_in}")
  endif()
endmacro()

# The MinGW-w64 source file `path` of `component`, in `where`: the licence
# of the last Files paragraph that matches it, as Debian's format has it, and
# of every paragraph that names it exactly.
set(dep5_paths_checked "")
function(expect_dep5_licences component path where)
  if(path IN_LIST dep5_paths_checked)
    return()
  endif()
  set(dep5_paths_checked ${dep5_paths_checked} "${path}" PARENT_SCOPE)
  set(applying "")
  foreach(index RANGE ${last_stanza})
    if(path MATCHES "${stanza_${index}_files}")
      set(last ${index})
      if(path IN_LIST stanza_${index}_exact)
        list(APPEND applying ${index})
      endif()
    endif()
  endforeach()
  if(NOT DEFINED last)
    message(SEND_ERROR "${MINGW_COPYRIGHT} says nothing of ${path} (${where})")
    return()
  endif()
  list(APPEND applying ${last})
  list(REMOVE_DUPLICATES applying)
  foreach(index IN LISTS applying)
    set(licence "${stanza_${index}_licence}")
    set(text "${stanza_${index}_text}")
    if(text MATCHES "^[ \t\n]*$")
      set(text "${licence_text_${licence}}")
    endif()
    if(text MATCHES "^[ \t\n]*$")
      message(SEND_ERROR "${MINGW_COPYRIGHT} has no text of the licence ${licence} of ${path}")
      continue()
    endif()
    expect_text("${component}" "${text}" "${path} (${where}), under ${licence}")
    foreach(line IN LISTS stanza_${index}_copyright)
      expect_text("${component}" "${line}" "${path} (${where}), whose copyright is ${line}")
    endforeach()
  endforeach()
endfunction()

# The global symbols that each static library of GCC_LIBRARY_DIR defines,
# but import libraries (only stubs of a DLL's names).
file(GLOB archives RELATIVE "${GCC_LIBRARY_DIR}" "${GCC_LIBRARY_DIR}/*.a")
set(static_archives "")
foreach(archive IN LISTS archives)
  tool_output(symbols "${NM}" --defined-only --extern-only "${GCC_LIBRARY_DIR}/${archive}")
  if(NOT symbols MATCHES " I __imp_")
    string(REGEX MATCHALL "\n[0-9a-f]+ [A-Z] [^\n]+" symbols "${symbols}")
    list(TRANSFORM symbols REPLACE "^\n[0-9a-f]+ [A-Z] " "")
    set(archive_symbols_${archive} "${symbols}")
    list(APPEND static_archives "${archive}")
  endif()
endforeach()

file(GLOB debug_files "${DEBUG_DIR}/*.debug")
if(NOT debug_files)
  message(FATAL_ERROR "${DEBUG_DIR} holds no debug information")
endif()
foreach(debug_file IN LISTS debug_files)
  cmake_path(GET debug_file STEM LAST_ONLY where)

  # Compile units, and namespaces: each at the top of a unit, or in an
  # unnamed namespace there. objdump prints each entry as "<LEVEL><OFFSET>:
  # ... (DW_TAG_...)", its attributes on the lines that follow.
  execute_process(COMMAND "${OBJDUMP}" --dwarf=info --dwarf-depth=3 "${debug_file}"
    COMMAND grep -E -A5 "^ <[0-2]><[0-9a-f]+>: Abbrev Number: [0-9]+ \\(DW_TAG_(compile_unit|namespace)\\)"
    OUTPUT_VARIABLE entries RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} read no compile unit in ${debug_file}")
  endif()
  escape("${entries}" entries)
  string(REGEX REPLACE "\n <([0-2])>" "\n;<\\1>" entries "${entries}")
  set(units 0)
  set(own_units FALSE)
  set(unnamed_parent FALSE)
  foreach(entry IN LISTS entries)
    set(name "")
    if(entry MATCHES "\n +<[0-9a-f]+> +DW_AT_name *: (\\([^)]*\\): )?([^\n]*)")
      set(name "${CMAKE_MATCH_2}")
    endif()
    if(entry MATCHES "^<0>.*DW_TAG_compile_unit")
      math(EXPR units "${units} + 1")
      set(folder "")
      if(entry MATCHES "\n +<[0-9a-f]+> +DW_AT_comp_dir *: (\\([^)]*\\): )?([^\n]*)")
        set(folder "${CMAKE_MATCH_2}")
      endif()
      component_of(unit_components "${name}\n${folder}" component)
      if(component STREQUAL "Kestrane")
        set(own_units TRUE)
      elseif(NOT component STREQUAL "")
        expect_component("${component}" "${where}")
      endif()
      if(component IN_LIST dep5_components)
        string(REGEX REPLACE "^\\./" "" path "${name}")
        expect_dep5_licences("${component}" "${path}" "${where}")
      endif()
      if(component STREQUAL "")
        message(SEND_ERROR "${where} holds the compile unit ${name} (compiled in ${folder}), "
          "which no component of THIRD-PARTY-NOTICES.txt covers")
      endif()
      continue()
    endif()
    if(NOT entry MATCHES "^<[12]><[0-9a-f]+>: [^\n]*\(DW_TAG_namespace\)")
      continue()  # an entry that grep printed only as context
    endif()
    if(entry MATCHES "^<1>")
      set(unnamed_parent FALSE)
      if(name STREQUAL "")
        set(unnamed_parent TRUE)
      endif()
    endif()
    if(NOT name STREQUAL "" AND NOT name MATCHES "^(std$|_)" AND (entry MATCHES "^<1>" OR unnamed_parent))
      expect_covered(namespace_components "${name}" "${where}" "${where} holds code of the namespace ${name}")
    endif()
  endforeach()
  if(units EQUAL 0)
    message(SEND_ERROR "${debug_file} has no compile unit")
  endif()

  # The files of MinGW-w64's line tables: each table's folders, then its
  # files, each "N\tFOLDER\tNAME" (DWARF 5; DWARF 4 counts folders from 1).
  execute_process(COMMAND "${OBJDUMP}" --dwarf=line "${debug_file}"
    COMMAND grep -E "^ The (Directory|File Name) Table|^  [0-9]+\t"
    OUTPUT_VARIABLE tables)
  escape("${tables}" tables)
  string(REPLACE "\n" ";" tables "${tables}")
  foreach(row IN LISTS tables)
    if(row MATCHES "^ The Directory Table")
      set(in_folders TRUE)
    elseif(row MATCHES "^ The File Name Table")
      set(in_folders FALSE)
    elseif(in_folders AND row MATCHES "^  ([0-9]+)\t(\\([^)]*\\): )?(.*)$")
      set(folder_${CMAKE_MATCH_1} "${CMAKE_MATCH_3}")
    elseif(NOT in_folders AND row MATCHES "^  [0-9]+\t([0-9]+)\t(\\([^)]*\\): )?(.*)$")
      set(path "${folder_${CMAKE_MATCH_1}}/${CMAKE_MATCH_3}")
      if(NOT path MATCHES "^\\./mingw-w64-")
        continue()
      endif()
      while(path MATCHES "[^/.][^/]*/\\.\\./")
        string(REGEX REPLACE "[^/.][^/]*/\\.\\./" "" path "${path}")
      endwhile()
      string(REGEX REPLACE "^\\./" "" path "${path}")
      component_of(unit_components "./${path}\n" component)
      if(component IN_LIST dep5_components)
        expect_component("${component}" "${where}")
        expect_dep5_licences("${component}" "${path}" "${where}")
      endif()
    endif()
  endforeach()

  # The toolchain's static libraries: a global name that the file defines
  # (not the stub of a name that it imports from a DLL).
  if(NOT own_units)
    continue()
  endif()
  tool_output(symbols "${NM}" --defined-only "${debug_file}")
  string(REGEX REPLACE "\n[0-9a-f]+ [a-z] [^\n]*" "" symbols "\n${symbols}")  # locals
  string(REGEX REPLACE "\n[0-9a-f]+ [A-Z] " "\n" symbols "${symbols}\n")
  foreach(archive IN LISTS static_archives)
    set(found "")
    foreach(symbol IN LISTS archive_symbols_${archive})
      string(FIND "${symbols}" "\n${symbol}\n" at)
      if(NOT at EQUAL -1)
        string(FIND "${symbols}" "\n__imp_${symbol}\n" stub)
        if(stub EQUAL -1)
          set(found "${symbol}")
          break()
        endif()
      endif()
    endforeach()
    if(found STREQUAL "")
      continue()
    endif()
    expect_covered(archive_components "${archive}" "${where}, which holds ${found} of ${archive}"
      "${where} holds code of ${archive} (${found})")
  endforeach()
endforeach()
message(STATUS "Components found in the shipped files: ${components_seen}")
