# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the sources of SOURCE_DIR twice, in folders of different names and
# depths, with a different umask, time zone and locale, with the configure and
# build presets PRESET (tests left out), packs each with every generator (and,
# for Windows, WIN32_TARGET, the debug archive too), and fails unless the
# deliverables DELIVERABLES (paths in the build tree) and every package are the
# same, byte for byte. The first build is of a clone of SOURCE_DIR (FROM_GIT:
# of its last commit, not of work in progress) or else of a copy of the files
# that its source-package.cmake lists; the second of the source package made
# from the first (VERSION; a copy again outside git), unpacked inside an
# unrelated git repository, whose own commit must not count. Neither build is
# given SOURCE_DATE_EPOCH: each takes it from the commit or the source package.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# Copies the sources that SOURCE_DIR's source-package.cmake lists to `tree`.
function(copy_sources tree)
  include("${SOURCE_DIR}/source-package.cmake")
  foreach(file IN LISTS kestrane_source_files ITEMS source-package.cmake)
    cmake_path(GET file PARENT_PATH folder)
    file(MAKE_DIRECTORY "${tree}/${folder}")
    file(COPY_FILE "${SOURCE_DIR}/${file}" "${tree}/${file}")
  endforeach()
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
else()
  copy_sources("${first_tree}")
endif()
file(MAKE_DIRECTORY "${unrelated}")
file(WRITE "${unrelated}/README" "A repository of someone else's, which holds the sources unpacked.\n")
run_tool(git -C "${unrelated}" init --quiet)
run_tool(git -C "${unrelated}" add README)
run_tool("${CMAKE_COMMAND}" -E env GIT_AUTHOR_DATE=2001-02-03T04:05:06Z GIT_COMMITTER_DATE=2001-02-03T04:05:06Z
  git -C "${unrelated}" -c user.name=Someone -c user.email=someone@example.org commit --quiet -m "Another project")
if(FROM_GIT)
  run_tool("${CMAKE_COMMAND}" "-DSOURCE_DIR=${first_tree}" "-DVERSION=${VERSION}" "-DDESTINATION=${WORK_DIR}/source"
    -P "${first_tree}/cmake/make-source-package.cmake")
  file(ARCHIVE_EXTRACT INPUT "${WORK_DIR}/source/Kestrane-${VERSION}-source.tar.gz" DESTINATION "${unrelated}")
else()
  copy_sources("${unrelated}/Kestrane-${VERSION}-source")
endif()

set(digests "")
foreach(build IN LISTS builds)
  string(REPLACE "|" ";" fields "${build}")
  list(GET fields 0 clone)
  list(GET fields 1 environment)
  set(build_dir "${clone}/build/${PRESET}")
  set(pack "cpack --config '${build_dir}/CPackConfig.cmake' -B '${build_dir}/packages'")
  set(script "${environment} && unset SOURCE_DATE_EPOCH
    cmake --preset ${PRESET} -DBUILD_TESTING=OFF && cmake --build --preset ${PRESET} && ${pack}")
  if(WIN32_TARGET)
    string(APPEND script " && ${pack} -D KESTRANE_DEBUG_ARCHIVE=ON")
  endif()
  execute_process(COMMAND sh -c "${script}" WORKING_DIRECTORY "${clone}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the build in ${clone} failed:\n${output}")
  endif()

  file(GLOB packages RELATIVE "${build_dir}" "${build_dir}/packages/*.*")
  set(digest "")
  foreach(file IN LISTS DELIVERABLES packages)
    file(SHA256 "${build_dir}/${file}" sha256)
    string(APPEND digest "${sha256}  ${file}\n")
  endforeach()
  message(STATUS "${clone}:\n${digest}")
  list(APPEND digests "${digest}")
endforeach()

list(GET digests 0 first)
list(GET digests 1 second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two builds differ")
endif()
