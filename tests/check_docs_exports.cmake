# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless each of the documents FILES, wherever it counts the library's
# operations, names or functions in words ("the five names"), counts the
# exports EXPORTS; and unless README, where it lists the operations, lists
# them all, as "`A`, `B` and `C`".
include("${CMAKE_CURRENT_LIST_DIR}/support/checks.cmake")

list(LENGTH EXPORTS count)
number_in_words(${count} number any_number)
foreach(file IN LISTS FILES)
  file(READ "${file}" words)
  string(REGEX REPLACE "[ \n]+" " " words "${words}")
  string(TOLOWER "${words}" words)
  string(REGEX MATCHALL "(^|[^a-z])(${any_number}) (exported )?(operations|names|functions|exports)" counts "${words}")
  foreach(counted IN LISTS counts)
    string(REGEX REPLACE "^[^a-z]" "" counted "${counted}")
    if(NOT counted MATCHES "^${number} ")
      message(SEND_ERROR "${file} says \"${counted}\", but the library has ${number} exports")
    endif()
  endforeach()
endforeach()

file(READ "${README}" words)
string(REGEX REPLACE "[ \n]+" " " words "${words}")
if(NOT words MATCHES "operations on it: (`[A-Za-z]+`(, `[A-Za-z]+`)* and `[A-Za-z]+`)")
  message(FATAL_ERROR "${README} does not list the library's operations after \"operations on it:\"")
endif()
set(listed "${CMAKE_MATCH_1}")
set(names ${EXPORTS})
list(TRANSFORM names REPLACE ".+" "`\\0`")
list(POP_BACK names last)
list(JOIN names ", " expected)
string(APPEND expected " and ${last}")
if(NOT listed STREQUAL expected)
  message(SEND_ERROR "${README} lists the library's operations as ${listed}, not, as it exports them, ${expected}")
endif()
