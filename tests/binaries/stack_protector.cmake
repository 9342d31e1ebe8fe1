# SPDX-License-Identifier: MIT
# Whether the binary `file`, which calls no __stack_chk_fail, lacks a stack
# protector or only has no function that needs one (an optimised library may
# have none): its DWARF records, for each of the project's own compile units
# (those of SOURCE_FOLDERS, relative to the source folder), the options that
# compiled it, and the last -f[no-]stack-protector* of each must turn it on.
# Reports the finding, and fails unless it holds. Read with DWARF_OBJDUMP
# (GNU objdump). A file without debug information of its own sources (a build
# without -g) is read in a copy built with -g (debug_copy.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/debug_copy.cmake")

function(check_stack_protector_options file)
  string(JOIN "|" folders ${SOURCE_FOLDERS})
  # A compile unit of the project's own, its source the second group (the name
  # as objdump prints it, after a string-table offset if it has one).
  set(own_unit "DW_AT_name *: (\\([^)]*\\): )?\\./((${folders})/[^\n]*)")
  execute_process(COMMAND "${DWARF_OBJDUMP}" --dwarf=info --dwarf-depth=1 "${file}"
    OUTPUT_VARIABLE units ERROR_QUIET)
  # (The units of a toolchain's runtime linked in, such as MinGW-w64's C
  # runtime in a DLL, come with -g or without it.)
  if(NOT units MATCHES "${own_unit}")
    message(STATUS "${file} calls no __stack_chk_fail and has no debug information of its own "
      "sources (built without -g): reading a copy built with -g")
    debug_copy_of("${file}" file)
    execute_process(COMMAND "${DWARF_OBJDUMP}" --dwarf=info --dwarf-depth=1 "${file}"
      OUTPUT_VARIABLE units ERROR_QUIET)
  endif()
  string(REPLACE "DW_TAG_compile_unit" ";" units "${units}")
  set(own 0)
  set(unprotected FALSE)
  foreach(unit IN LISTS units)
    if(NOT unit MATCHES "${own_unit}")
      continue()
    endif()
    set(source "${CMAKE_MATCH_2}")
    math(EXPR own "${own} + 1")
    string(REGEX MATCH "DW_AT_producer *: (\\([^)]*\\): )?([^\n]*)" producer "${unit}")
    set(producer "${CMAKE_MATCH_2}")
    string(REGEX MATCHALL " -f(no-)?stack-protector[-a-z]*" options " ${producer}")
    list(POP_BACK options last)
    if(NOT last MATCHES "^ -fstack-protector")
      if(last STREQUAL "")
        set(last " nothing of stack protectors")
      endif()
      message(SEND_ERROR "${file} has no stack protector: it calls no __stack_chk_fail, "
        "and its debug information says that ${source} was compiled with${last} (${producer})")
      set(unprotected TRUE)
    endif()
  endforeach()
  if(own EQUAL 0)
    message(SEND_ERROR "${file} has no stack protector that shows: it calls no __stack_chk_fail, "
      "and has no debug information of its own sources to say how they were compiled")
  elseif(NOT unprotected)
    message(STATUS "${file} calls no __stack_chk_fail: none of its functions needs a guard, "
      "though its ${own} compile units were compiled with stack protectors")
  endif()
endfunction()

# Checks the stack protectors of `file` and reports what shows of its
# _FORTIFY_SOURCE (when FORTIFY is true), from `symbols`, its symbols as nm
# lists them: `guard` matches there the stack protector's __stack_chk_fail,
# and `checked` each of _FORTIFY_SOURCE's checked functions, its name the
# first group.
function(check_protectors file symbols guard checked)
  if(NOT symbols MATCHES "${guard}")
    check_stack_protector_options("${file}")
  endif()
  string(REGEX MATCHALL "${checked}" calls "${symbols}")
  list(TRANSFORM calls REPLACE "${checked}" "\\1")
  if(calls)
    message(STATUS "${file} calls the checked functions of _FORTIFY_SOURCE: ${calls}")
  elseif(FORTIFY)
    message(STATUS "${file} calls no function that _FORTIFY_SOURCE checks: its bytes cannot show it")
  endif()
endfunction()
