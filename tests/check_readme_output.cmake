# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless README gives the program's output as the build writes it:
# its whole output, as the build gives it in the file OUTPUT; the warning
# WARNING where the text names it; and the line that a file size limit
# leaves, cut from that output.
file(READ "${README}" readme)
file(READ "${OUTPUT}" output)
if(NOT readme MATCHES "The whole output is:\n\n```\n([^`]*)```")
  message(FATAL_ERROR "${README} does not give the program's whole output after \"The whole output is:\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL output)
  message(SEND_ERROR "${README} gives the program's output as\n${CMAKE_MATCH_1}but it is\n${output}")
endif()
string(FIND "${readme}" "`${WARNING}`" at)
if(at EQUAL -1)
  message(SEND_ERROR "${README} does not say that the program prints `${WARNING}`")
endif()
if(NOT readme MATCHES "--fsize=([0-9]+) Nurvask > out.txt` leaves `([^`]*)` as its second line")
  message(FATAL_ERROR "${README} does not say what a file size limit leaves of the output")
endif()
set(size "${CMAKE_MATCH_1}")
set(claimed "${CMAKE_MATCH_2}")
string(SUBSTRING "${output}" 0 ${size} kept)
string(REGEX REPLACE "^[^\n]*\n" "" kept "${kept}")
if(NOT claimed STREQUAL kept)
  message(SEND_ERROR "${README} says that --fsize=${size} leaves `${claimed}`, "
    "but it leaves `${kept}` of the program's output")
endif()
