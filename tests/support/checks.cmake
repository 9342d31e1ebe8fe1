# SPDX-License-Identifier: MIT
# Helpers for the test scripts (cmake -P) that run tools and read what they
# print.

# Sets `out` to what the command ARGN prints on its standard output. A command
# that fails ends the check, showing all that it printed.
function(tool_output out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# Runs the command ARGN, which must succeed; what it prints is shown only if
# it fails.
function(run_tool)
  tool_output(unused ${ARGN})
endfunction()

# Reports `complaint` (and goes on) unless `text` matches `pattern`.
function(expect text pattern complaint)
  if(NOT text MATCHES "${pattern}")
    message(SEND_ERROR "${complaint}")
  endif()
endfunction()

# `name` escaped for use in a regular expression.
function(literal_pattern name out)
  string(REGEX REPLACE "([].[+*?^$()|\\\\])" "\\\\\\1" escaped "${name}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()
