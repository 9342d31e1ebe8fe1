# SPDX-License-Identifier: MIT
# Helpers for the test scripts (cmake -P) that run tools and read what they
# print.

# Tools translate their messages into the user's language (readelf's "Library
# runpath" is "Bibliothèque runpath" in French): every tool that a script
# including this one runs, and all that those run, speak the C locale's
# English, which the checks read. Its UTF-8 form, C.UTF-8, since in the plain
# C locale CMake's own archive commands (file(ARCHIVE_EXTRACT), FetchContent's
# unpacking) extract nothing from an archive whose path is not ASCII, and say
# nothing of it either.
set(ENV{LC_ALL} C.UTF-8)

# Sets `out` to the first error that `text` reports, with the lines indented
# under it, or to nothing: a compiler's or Meson's, the linker's or CMake's.
# (A build prints its steps and command lines before it.)
function(first_error out text)
  set(${out} "" PARENT_SCOPE)
  if(text MATCHES "(^|\n)([^\n]*(: (fatal )?error: |: ERROR: |: undefined reference to |ld[^ \n]*: cannot find |CMake Error)[^\n]*(\n [^\n]*)*)")
    string(REGEX REPLACE "[ \n]+$" "" first "${CMAKE_MATCH_2}")
    set(${out} "${first}" PARENT_SCOPE)
  endif()
endfunction()

# Sets `out` to what the command ARGN prints on its standard output. A command
# that fails ends the check, showing all that it printed, led by the first
# error in it.
function(tool_output out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    first_error(first "${output}${errors}")
    if(first)
      set(first "${first}\n\nThat is the first error of the command below, which ")
    endif()
    message(FATAL_ERROR "${first}failed (${result}): ${command}\n${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# Runs the command ARGN, which must succeed; what it prints is shown only if
# it fails.
function(run_tool)
  tool_output(unused ${ARGN})
endfunction()

# Copies the sources of `source_dir` to `destination` as they are: where
# `from_git`, the files that git tracks there and those that it does not
# ignore, a tracked file deleted in the work tree left out; in the source
# package, those that its record (source-package.cmake) lists; in other
# sources (a forge's tarball), all but what their .gitignore files ignore,
# which git lists through a repository of its own.
function(copy_sources source_dir from_git destination)
  if(from_git)
    tool_output(files git -C "${source_dir}" -c core.quotePath=false ls-files --cached --others --exclude-standard)
  elseif(EXISTS "${source_dir}/source-package.cmake")
    include("${source_dir}/source-package.cmake")
    list(JOIN kestrane_source_files "\n" files)
  else()
    set(lister "${destination}.git")
    run_tool(git init --quiet --bare "${lister}")
    tool_output(files git -C "${source_dir}" "--git-dir=${lister}" "--work-tree=${source_dir}"
      -c core.quotePath=false ls-files --others --exclude-standard)
    file(REMOVE_RECURSE "${lister}")
  endif()
  string(REGEX MATCHALL "[^\n]+" files "${files}")
  list(REMOVE_DUPLICATES files)
  foreach(file IN LISTS files)
    if(EXISTS "${source_dir}/${file}")
      cmake_path(GET file PARENT_PATH folder)
      file(MAKE_DIRECTORY "${destination}/${folder}")
      file(COPY_FILE "${source_dir}/${file}" "${destination}/${file}")
    endif()
  endforeach()
endfunction()

# Reports `complaint` (and goes on) unless `text` matches `pattern`.
function(expect text pattern complaint)
  if(NOT text MATCHES "${pattern}")
    message(SEND_ERROR "${complaint}")
  endif()
endfunction()

# Reports (and goes on) unless the text `words`, of `where`, gives the
# program's pause, and gives it, wherever it names its length, as
# `milliseconds`.
function(expect_pause_given words where milliseconds)
  string(REGEX MATCHALL "pause[s]?( for| of)? [0-9]+ ?(ms|milliseconds|s|seconds)" lengths "${words}")
  if(NOT lengths)
    message(SEND_ERROR "${where} does not give the program's pause (${milliseconds} ms)")
  endif()
  foreach(length IN LISTS lengths)
    if(NOT length MATCHES " ${milliseconds} ?(ms|milliseconds)$")
      message(SEND_ERROR "${where} says \"${length}\", but the program pauses ${milliseconds} ms")
    endif()
  endforeach()
endfunction()

# `name` escaped for use in a regular expression.
function(literal_pattern name out)
  string(REGEX REPLACE "([].[+*?^$()|\\\\])" "\\\\\\1" escaped "${name}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# Sets `out` to the number `count`, 1 to 12, in words ("five"), and `any` to
# a pattern that matches any of those words.
function(number_in_words count out any)
  set(numbers one two three four five six seven eight nine ten eleven twelve)
  math(EXPR index "${count} - 1")
  list(GET numbers ${index} number)
  list(JOIN numbers "|" pattern)
  set(${out} "${number}" PARENT_SCOPE)
  set(${any} "${pattern}" PARENT_SCOPE)
endfunction()

# Sets `out` to the member `wanted` (with `wanted` empty, the whole object)
# of the last object in the JSON array `array` whose member `key` matches
# `pattern`, or to nothing.
function(json_find out array key pattern wanted)
  set(found "")
  string(JSON count LENGTH "${array}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON value GET "${array}" ${index} ${key})
      if(value MATCHES "${pattern}")
        string(JSON found GET "${array}" ${index} ${wanted})
      endif()
    endforeach()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Sets `out` to the files under `folder` whose first four bytes, in hex,
# match `pattern`, links to them left out.
function(files_starting_with out folder pattern)
  file(GLOB_RECURSE files "${folder}/*")
  set(found "")
  foreach(file IN LISTS files)
    if(NOT IS_SYMLINK "${file}")
      file(READ "${file}" magic LIMIT 4 HEX)
      if(magic MATCHES "${pattern}")
        list(APPEND found "${file}")
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Sets `out` to the ELF files under `folder`, links to them left out.
function(elf_files out folder)
  files_starting_with(found "${folder}" "^7f454c46$")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Reports (and goes on) unless lintian finds neither error nor warning in the
# Debian packages ARGN (`what` to the reader), nor an override that silences
# nothing (its unused-override, which it gives only as information), with
# those lines of its report.
function(expect_lintian_clean what)
  execute_process(COMMAND lintian --fail-on error,warning --display-info ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
  message(STATUS "lintian on ${what}:\n${report}")
  string(REGEX MATCHALL "(^|\n)([EW]: |I: [^ ]+ unused-override )[^\n]*" faults "${report}")
  if(NOT result EQUAL 0 OR faults)
    string(JOIN "" faults ${faults})
    message(SEND_ERROR "lintian finds fault with ${what} (${result}):${faults}")
  endif()
endfunction()
