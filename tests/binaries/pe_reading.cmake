# SPDX-License-Identifier: MIT
# How the checks read a PE file, the one way for all of them: its headers and
# import table as objdump prints them (OBJDUMP), its symbols as nm lists them.
# (Included after tests/support/checks.cmake.)

# Sets `dlls` to the DLLs that the import table of the PE file `file` names,
# as it spells them, and `names` to "DLL|NAME" for each function that it takes
# from one of them by name.
function(pe_imports file dlls names)
  tool_output(headers "${OBJDUMP}" -p "${file}")
  # The table runs to objdump's next heading, the first line that is neither
  # empty nor indented.
  string(REGEX MATCH "\nThe Import Tables[^\n]*\n(([\t ][^\n]*)?\n)*" tables "${headers}")
  string(REPLACE ";" "" tables "${tables}")
  string(REPLACE "\n" ";" lines "${tables}")
  set(found_dlls "")
  set(found_names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^\tDLL Name: (.+)$")
      set(dll "${CMAKE_MATCH_1}")
      list(APPEND found_dlls "${dll}")
    elseif(line MATCHES "^\t[0-9a-f]+\t +[0-9]+  ([^ ]+)$")
      list(APPEND found_names "${dll}|${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${dlls} "${found_dlls}" PARENT_SCOPE)
  set(${names} "${found_names}" PARENT_SCOPE)
endfunction()

# Sets `out` to the flags of DllCharacteristics that the header of `file`
# sets (DYNAMIC_BASE, NX_COMPAT, HIGH_ENTROPY_VA, ...).
function(pe_characteristics file out)
  tool_output(headers "${OBJDUMP}" -p "${file}")
  string(REGEX MATCH "\nDllCharacteristics[^\n]*\n(\t+[A-Z_]+\n)*" characteristics "${headers}")
  string(REGEX MATCHALL "\t[A-Z_]+\n" flags "${characteristics}")
  list(TRANSFORM flags STRIP)
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

# In nm's list of a PE file's symbols (nm --defined-only), the code of GCC's
# stack protectors, linked in, and each checked function of _FORTIFY_SOURCE,
# its name the first group. (32-bit names carry one more leading underscore.)
set(pe_stack_protector_symbol " T _?__stack_chk_fail\n")
set(pe_checked_call_symbol " T _?(__[a-z0-9_]+_chk)\n")
