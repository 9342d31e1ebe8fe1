# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Builds the commit checked out in SOURCE_DIR twice, each time in a clone of
# its own, in folders of different names and depths, with a different umask,
# time zone and locale, with the configure and build presets PRESET (tests
# left out), packs each with every generator (and, for Windows, WIN32_TARGET,
# the debug archive too), and fails unless the deliverables DELIVERABLES
# (paths in the build tree) and every package are the same, byte for byte.
# Neither build is given SOURCE_DATE_EPOCH: each takes it from the commit.
# Work not yet committed is not in the clones.
file(REMOVE_RECURSE "${WORK_DIR}")
set(builds
  "first|umask 022 && export TZ=UTC LC_ALL=C"
  "second/in a deeper|umask 077 && export TZ=XYZ-14 LC_ALL=C.UTF-8")
set(digests "")
foreach(build IN LISTS builds)
  string(REPLACE "|" ";" fields "${build}")
  list(GET fields 0 folder)
  list(GET fields 1 environment)
  set(clone "${WORK_DIR}/${folder}/kestrane")
  execute_process(COMMAND git clone --quiet --no-hardlinks "${SOURCE_DIR}" "${clone}" COMMAND_ERROR_IS_FATAL ANY)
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

  file(GLOB packages LIST_DIRECTORIES false RELATIVE "${build_dir}" "${build_dir}/packages/*")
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
