# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the sources of SOURCE_DIR twice, in folders of different names and
# depths, with a different umask, time zone and locale, as each build's shell
# must show them (the locale by its character set), with the configure and
# build presets PRESET (tests left out), packs each with every generator (and,
# for Windows, WIN32_TARGET, the debug archive too), and fails unless the
# deliverables DELIVERABLES (paths in the build tree) and every package are the
# same, byte for byte, as cmp finds them. A failure names each file that
# differs, and DIFFOSCOPE explains how, in time bounded: each member of an
# archive, section of a PE or ELF file or field that differs (or, past that
# time, cmp's first differing byte).
# The first build is of a clone of SOURCE_DIR (FROM_GIT: of its last commit,
# with the changes not committed to it, as the sources have them, so that it
# shows the same version) or else of a copy of the files that its
# source-package.cmake lists; the second of the source package made from the
# first (VERSION, COMMITS_SINCE_RELEASE; a copy again outside git), unpacked inside an unrelated git
# repository, whose own commit must not count. Neither build is given
# SOURCE_DATE_EPOCH: each takes it from the commit or the source package.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# Copies the sources that SOURCE_DIR's source-package.cmake lists to `tree`,
# with that record, as the source package holds them.
function(copy_source_package tree)
  copy_sources("${SOURCE_DIR}" FALSE "${tree}")
  file(COPY_FILE "${SOURCE_DIR}/source-package.cmake" "${tree}/source-package.cmake")
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(unrelated "${WORK_DIR}/second/in a deeper/packaging")
set(builds
  "${WORK_DIR}/first/kestrane|umask 022 && export TZ=UTC LC_ALL=C"
  "${unrelated}/Kestrane-${VERSION}-source|umask 077 && export TZ=XYZ-14 LC_ALL=C.UTF-8")
list(GET builds 0 first_tree)
string(REGEX REPLACE "[|].*" "" first_tree "${first_tree}")
if(FROM_GIT)
  run_tool(git clone --quiet --no-hardlinks "${SOURCE_DIR}" "${first_tree}")
  tool_output(committed git -C "${first_tree}" -c core.quotePath=false ls-files)
  string(REGEX MATCHALL "[^\n]+" committed "${committed}")
  list(TRANSFORM committed PREPEND "${first_tree}/")
  file(REMOVE ${committed})
  copy_sources("${SOURCE_DIR}" TRUE "${first_tree}")
else()
  copy_source_package("${first_tree}")
endif()
file(MAKE_DIRECTORY "${unrelated}")
file(WRITE "${unrelated}/README" "A repository of someone else's, which holds the sources unpacked.\n")
run_tool(git -C "${unrelated}" init --quiet)
run_tool(git -C "${unrelated}" add README)
run_tool("${CMAKE_COMMAND}" -E env GIT_AUTHOR_DATE=2001-02-03T04:05:06Z GIT_COMMITTER_DATE=2001-02-03T04:05:06Z
  git -C "${unrelated}" -c user.name=Someone -c user.email=someone@example.org commit --quiet -m "Another project")
if(FROM_GIT)
  run_tool("${CMAKE_COMMAND}" "-DSOURCE_DIR=${first_tree}" "-DVERSION=${VERSION}"
    "-DCOMMITS_SINCE_RELEASE=${COMMITS_SINCE_RELEASE}" "-DDESTINATION=${WORK_DIR}/source"
    -P "${first_tree}/cmake/make-source-package.cmake")
  file(ARCHIVE_EXTRACT INPUT "${WORK_DIR}/source/Kestrane-${VERSION}-source.tar.gz" DESTINATION "${unrelated}")
else()
  copy_source_package("${unrelated}/Kestrane-${VERSION}-source")
endif()

set(build_dirs "")
set(files "")
set(environments "")
foreach(build IN LISTS builds)
  string(REPLACE "|" ";" fields "${build}")
  list(GET fields 0 clone)
  list(GET fields 1 environment)
  set(build_dir "${clone}/build/${PRESET}")
  set(pack "cpack --config '${build_dir}/CPackConfig.cmake' -B '${build_dir}/packages'")
  set(script "${environment} && unset SOURCE_DATE_EPOCH
    echo \"umask $(umask), time zone $(date +%z), character set $(locale charmap)\"
    cmake --preset ${PRESET} -DBUILD_TESTING=OFF && cmake --build --preset ${PRESET} && ${pack}")
  if(WIN32_TARGET)
    string(APPEND script " && ${pack} -D KESTRANE_DEBUG_ARCHIVE=ON")
  endif()
  execute_process(COMMAND sh -c "${script}" WORKING_DIRECTORY "${clone}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the build in ${clone} failed:\n${output}")
  endif()
  if(NOT output MATCHES "(^|\n)(umask [^\n]*)")
    message(FATAL_ERROR "the build in ${clone} did not say its umask, time zone and character set:\n${output}")
  endif()
  list(APPEND environments "${CMAKE_MATCH_2}")

  file(GLOB packages LIST_DIRECTORIES false RELATIVE "${build_dir}" "${build_dir}/packages/*")
  list(APPEND files ${DELIVERABLES} ${packages})
  list(APPEND build_dirs "${build_dir}")
endforeach()

# Two builds alike in any of these would show nothing of a build that depends
# on it.
list(GET environments 0 first_environment)
list(GET environments 1 second_environment)
string(REPLACE ", " ";" first_had "${first_environment}")
string(REPLACE ", " ";" second_had "${second_environment}")
foreach(had IN ZIP_LISTS first_had second_had)
  if(had_0 STREQUAL had_1)
    message(SEND_ERROR "the two builds had the same ${had_0}, which they must differ in: "
      "the first ${first_environment}, the second ${second_environment}")
  endif()
endforeach()

# Why the files `a` and `b` (`label` to the reader) differ, in `out`:
# diffoscope's account of each member, section or field that differs, in what
# is left of two minutes for all the files; where that runs out or diffoscope
# fails, cmp's first differing byte.
string(TIMESTAMP diffoscope_deadline "%s" UTC)
math(EXPR diffoscope_deadline "${diffoscope_deadline} + 120")
function(explain_difference a b label out)
  string(TIMESTAMP now "%s" UTC)
  math(EXPR seconds "${diffoscope_deadline} - ${now}")
  if(seconds GREATER 10)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C
        timeout --kill-after=5 ${seconds} "${DIFFOSCOPE}" --no-progress --text - --text-color never
        --max-text-report-size 20000 "${a}" "${b}"
      RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE errors)
    if(result EQUAL 1 AND NOT report STREQUAL "")
      string(REPLACE "${a}" "${label} (first build)" report "${report}")
      string(REPLACE "${b}" "${label} (second build)" report "${report}")
      string(REPLACE "\n" "\n    " report "${report}")
      set(${out} "${label}; diffoscope:\n    ${report}" PARENT_SCOPE)
      return()
    endif()
    string(STRIP "${errors}" errors)
    set(why "diffoscope ended with ${result}")
    if(result EQUAL 124)
      set(why "diffoscope ran out of its time")
    endif()
    if(NOT errors STREQUAL "")
      string(APPEND why ": ${errors}")
    endif()
  else()
    set(why "no time was left for diffoscope")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C cmp "${a}" "${b}"
    OUTPUT_VARIABLE cmp ERROR_VARIABLE cmp)
  if(cmp MATCHES "differ: (byte|char) ([0-9]+)")
    math(EXPR offset "${CMAKE_MATCH_2} - 1")
    set(${out} "${label}: first differs at offset ${offset} (${why})" PARENT_SCOPE)
  else()
    set(${out} "${label}: ${cmp}(${why})" PARENT_SCOPE)
  endif()
endfunction()

list(REMOVE_DUPLICATES files)
set(differences "")
foreach(file IN LISTS files)
  list(GET build_dirs 0 first)
  list(GET build_dirs 1 second)
  if(NOT EXISTS "${first}/${file}" OR NOT EXISTS "${second}/${file}")
    string(APPEND differences "\n  ${file}: only one build made it")
    continue()
  endif()
  execute_process(COMMAND cmp --silent "${first}/${file}" "${second}/${file}" RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    explain_difference("${first}/${file}" "${second}/${file}" "${file}" why)
    string(APPEND differences "\n  ${why}")
  endif()
endforeach()
if(differences)
  message(FATAL_ERROR "the two builds differ:${differences}")
endif()
message(STATUS "the two builds, the first with ${first_environment}, the second with ${second_environment}, "
  "are the same in: ${files}")
