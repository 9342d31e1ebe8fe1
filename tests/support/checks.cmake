# SPDX-License-Identifier: MIT
# Helpers for the scripts that read the built files with binary tools.

# Sets `out` to what the command ARGN prints; a command that fails ends the check.
function(tool_output out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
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
