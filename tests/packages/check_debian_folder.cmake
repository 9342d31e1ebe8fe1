# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless the debian/ folder DEBIAN_DIR (packaging/debian) says what the
# build knows: the library's symbols file LIBRARY.symbols is the one that the
# build BUILD_DEBIAN_DIR (its debian/ folder, cmake/debian-packages.cmake)
# makes from cmake/exports.cmake; and the packages' descriptions in control
# give the build's facts wherever they name them: the pause,
# PAUSE_MILLISECONDS, wherever they give its length; the output texts
# RESULT_PREFIX and WARNING, each in quotes; and the exports EXPORTS, all of
# them, as "A, B and C", after their number in words.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")
file(READ "${DEBIAN_DIR}/${LIBRARY}.symbols" committed)
file(READ "${BUILD_DEBIAN_DIR}/${LIBRARY}.symbols" expected)
if(NOT committed STREQUAL expected)
  message(SEND_ERROR "${DEBIAN_DIR}/${LIBRARY}.symbols is\n${committed}\nnot, as cmake/exports.cmake gives it,\n${expected}")
endif()

# control as one line of words, the descriptions' paragraph dots left out.
set(control "${DEBIAN_DIR}/control")
file(READ "${control}" words)
string(REGEX REPLACE "\n \\.\n" "\n" words "${words}")
string(REGEX REPLACE "[ \n]+" " " words "${words}")

expect_pause_given("${words}" "${control}" "${PAUSE_MILLISECONDS}")

# Complains unless control quotes `text`, its spaces and line breaks as any.
function(expect_quoted text)
  string(REGEX REPLACE "[ \n]+" " " quoted "\"${text}\"")
  string(FIND "${words}" "${quoted}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${control} does not quote the program's output text ${quoted}")
  endif()
endfunction()
expect_quoted("${RESULT_PREFIX}")
expect_quoted("${WARNING}")

list(LENGTH EXPORTS count)
number_in_words(${count} number unused)
list(POP_BACK EXPORTS last)
list(JOIN EXPORTS ", " names)
set(names "${number} operations on it: ${names} and ${last}")
string(REGEX MATCHALL "[a-z]+ operations on it: [A-Za-z, ]+ and [A-Za-z]+" mentions "${words}")
if(NOT mentions)
  message(SEND_ERROR "${control} does not name the library's operations, as \"${names}\"")
endif()
foreach(mention IN LISTS mentions)
  if(NOT mention STREQUAL names)
    message(SEND_ERROR "${control} says \"${mention}\", not, as the library exports, \"${names}\"")
  endif()
endforeach()
