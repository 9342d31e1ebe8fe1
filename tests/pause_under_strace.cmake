# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The pause's cases where a filter denies the sleep calls, and poll or select,
# run under strace -f, a ptrace tracer, which makes a denied call as slow to
# come back as one that a signal cut short; strace delays each call that
# waits by 100 us more, as a slower tracer (proot) does. Each case must pass,
# and no pausing thread may keep calling what the filter denies instead of
# moving on to the call that blocks (strace logs each call, one a line, by
# thread).
#   STRACE, PROGRAM (the pause's tests), FILTER (theirs), LOG (strace's)
include("${CMAKE_CURRENT_LIST_DIR}/support/checks.cmake")

# LeakSanitizer, in a sanitized build, cannot work under a tracer.
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")

set(waits nanosleep clock_nanosleep select pselect6 poll ppoll)
list(JOIN waits "," traced)
execute_process(
  COMMAND "${STRACE}" -f -qq -o "${LOG}" -e "trace=${traced}" -e "inject=${traced}:delay_enter=100"
    "${PROGRAM}" "--gtest_filter=${FILTER}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR output MATCHES "Running 0 tests")
  message(FATAL_ERROR "the pause's cases under strace failed (${result}):\n${output}${errors}")
endif()

# A few tries of each denied call, and one that blocks, take a few dozen.
set(most 100)
list(JOIN waits "|" alternatives)
file(STRINGS "${LOG}" calls REGEX "^[0-9]+ +(${alternatives})\\(")
set(threads "")
foreach(call IN LISTS calls)
  string(REGEX MATCH "^[0-9]+" thread "${call}")
  if(NOT DEFINED calls_${thread})
    list(APPEND threads ${thread})
    set(calls_${thread} 0)
  endif()
  math(EXPR calls_${thread} "${calls_${thread}} + 1")
endforeach()
foreach(thread IN LISTS threads)
  if(calls_${thread} GREATER most)
    message(SEND_ERROR "thread ${thread} made ${calls_${thread}} calls of ${traced} (at most "
      "${most} were expected): the pause kept calling one that the filter denies; see ${LOG}")
  endif()
endforeach()
