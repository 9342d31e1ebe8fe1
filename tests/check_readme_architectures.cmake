# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless SOURCE_DIR's README.md names the architectures of
# cmake/architectures.txt, each once, wherever it lists them: their presets
# among the test command's suites, the presets of those that run under an
# emulator in the table of releases, and their Debian names, each with its
# preset where that has another name, among the platforms.
include("${SOURCE_DIR}/cmake/architectures.cmake")
set(readme "${SOURCE_DIR}/README.md")
file(READ "${readme}" words)
string(REGEX REPLACE "[ \n]+" " " words "${words}")

set(presets "")
set(emulated "")
set(platforms "")
foreach(architecture IN LISTS kestrane_architectures)
  set(preset ${kestrane_${architecture}_preset})
  list(APPEND presets "${preset}")
  if(kestrane_${architecture}_emulator)
    list(APPEND emulated "${preset}")
  endif()
  if(preset STREQUAL architecture)
    list(APPEND platforms "${architecture}")
  else()
    list(APPEND platforms "${architecture} (`${preset}`)")
  endif()
endforeach()

# Complains unless the README's list of `what`, which `pattern` matches, is
# `expected` in any order, each of its items matching `item`.
function(expect_list what pattern item expected)
  if(NOT words MATCHES "${pattern}")
    message(SEND_ERROR "${readme} no longer lists ${what} where it did: \"${pattern}\"")
    return()
  endif()
  string(REPLACE " and " ", " found "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "${item}" found "${found}")
  list(SORT found)
  list(SORT expected)
  if(NOT found STREQUAL expected)
    list(JOIN found ", " found)
    list(JOIN expected ", " expected)
    message(SEND_ERROR "${readme} lists ${what} as\n  ${found}\nnot, as cmake/architectures.txt gives them,\n  ${expected}")
  endif()
endfunction()

list(TRANSFORM presets REPLACE ".+" "`\\0`")
list(TRANSFORM emulated REPLACE ".+" "`\\0`")
expect_list("the suites of the other architectures"
  "each other Debian 12 release architecture \\(([^;)]*)" "`[^`]+`" "${presets}")
expect_list("the releases of the architectures that run under qemu-user"
  "`cmake --workflow --preset <architecture>` \\(([^)]*)\\)" "`[^`]+`" "${emulated}")
expect_list("the platforms of the other architectures"
  "cross-built with Debian's cross compilers, ([^.]*)\\." "[a-z0-9]+( \\(`[^`]+`\\))?" "${platforms}")
