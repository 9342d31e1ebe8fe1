# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless README gives the program's pause, and gives it, wherever it
# names its length, as PAUSE_MILLISECONDS.
file(READ "${README}" readme)
string(REGEX MATCHALL "pause[s]?( for| of)? [0-9]+ ?(ms|milliseconds|s|seconds)" lengths "${readme}")
if(NOT lengths)
  message(FATAL_ERROR "${README} does not give the program's pause (${PAUSE_MILLISECONDS} ms)")
endif()
foreach(length IN LISTS lengths)
  if(NOT length MATCHES " ${PAUSE_MILLISECONDS} ?(ms|milliseconds)$")
    message(SEND_ERROR "${README} says \"${length}\", but the program pauses ${PAUSE_MILLISECONDS} ms")
  endif()
endforeach()
