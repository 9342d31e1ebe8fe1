# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# cmake/wine-run (WINE_RUN), with stand-ins for Wine (stand-in/), makes a new
# prefix's files that another prefix of the runner's in a build tree beside
# it holds the same, of mode and content, hard links to that one copy; never
# to the files of a prefix that the runner is still making (not yet in its
# place), of one that Wine would update as it next starts there, nor of one
# not of the runner's. A prefix that Wine would
# update is made anew, and one that it would not is kept. WORK_DIR is this
# check's.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(build "${WORK_DIR}/build")
set(run "${CMAKE_COMMAND}" -E env "PATH=${CMAKE_CURRENT_LIST_DIR}/stand-in:$ENV{PATH}"
  "STAND_IN_DRIVE_C=${WORK_DIR}/drive_c" "${WINE_RUN}")

# Makes a prefix in the build tree TREE, of the runner's (with its lock) if
# LOCK, with the record STAMP of when Wine made it ("disable": never
# updated, 0: long ago), and the files FILE|CONTENT of ARGN in its drive C:.
function(prefix tree lock stamp)
  set(prefix "${build}/${tree}/wine")
  file(MAKE_DIRECTORY "${prefix}/drive_c")
  file(TOUCH "${prefix}/system.reg")
  file(WRITE "${prefix}/.update-timestamp" "${stamp}\n")
  if(lock)
    file(TOUCH "${prefix}.lock")
  endif()
  foreach(file IN LISTS ARGN)
    string(REPLACE "|" ";" file "${file}")
    list(GET file 0 name)
    list(GET file 1 content)
    file(WRITE "${prefix}/drive_c/${name}" "${content}")
  endforeach()
endfunction()

# What the stand-in's wineboot makes a prefix's drive C: of.
foreach(file IN ITEMS "same.dll|same" "folder/same.dll|same, in a folder" "differs.dll|mine"
    "mode.exe|mode" "busy.dll|busy" "outdated.dll|outdated" "foreign.dll|foreign")
  string(REPLACE "|" ";" file "${file}")
  list(GET file 0 name)
  list(GET file 1 content)
  file(WRITE "${WORK_DIR}/drive_c/${name}" "${content}")
endforeach()
file(CHMOD "${WORK_DIR}/drive_c/mode.exe" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
# Looked at in this order; the runner takes the first that it may.
prefix(1-outdated ON 0 "outdated.dll|outdated" "same.dll|same")
prefix(2-foreign OFF disable "foreign.dll|foreign" "same.dll|same")
prefix(3-current ON disable "same.dll|same" "folder/same.dll|same, in a folder" "differs.dll|them" "mode.exe|mode")
prefix(old ON 0 "left.txt|made by an earlier Wine")

# The prefix "new" is made while "0-busy" is, then "old" is made anew.
foreach(tree IN ITEMS 0-busy old)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "STAND_IN_MEANWHILE=${build}/new/wine" "STAND_IN_RUNNER=${WINE_RUN}"
    ${run} "${build}/${tree}/wine" passed 0 WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT EXISTS "${build}/${tree}/wine/system.reg")
    message(FATAL_ERROR "the runner failed (${result}) to make the prefix of the build tree ${tree}:\n${errors}")
  endif()
endforeach()

# tree | file of its prefix's drive C: | the prefix whose file it must be, or a prefix whose it must not (!)
set(cases
  "new|same.dll|3-current"
  "new|folder/same.dll|3-current"
  "new|differs.dll|!3-current"
  "new|mode.exe|!3-current"
  "new|busy.dll|!0-busy"
  "0-busy|same.dll|3-current"
  "new|outdated.dll|!1-outdated"
  "new|foreign.dll|!2-foreign"
  "old|same.dll|3-current")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 tree)
  list(GET fields 1 name)
  list(GET fields 2 other)
  string(REGEX REPLACE "^!" "" other_tree "${other}")
  execute_process(COMMAND test "${build}/${tree}/wine/drive_c/${name}" -ef "${build}/${other_tree}/wine/drive_c/${name}"
    RESULT_VARIABLE differ)
  if(other MATCHES "^!" AND NOT differ)
    message(SEND_ERROR "${tree}'s ${name} is ${other_tree}'s, which it must not be")
  elseif(NOT other MATCHES "^!" AND differ)
    message(SEND_ERROR "${tree}'s ${name} is not ${other_tree}'s, which holds the same")
  endif()
endforeach()
if(EXISTS "${build}/old/wine/drive_c/left.txt")
  message(SEND_ERROR "the prefix that Wine would update was kept, not made anew")
endif()

file(TOUCH "${build}/new/wine/drive_c/kept.txt")
execute_process(COMMAND ${run} "${build}/new/wine" passed 0 WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT EXISTS "${build}/new/wine/drive_c/kept.txt")
  message(SEND_ERROR "a prefix that Wine would not update was made anew:\n${errors}")
endif()
