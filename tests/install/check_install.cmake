# Installs the build tree BUILD_DIR into WORK_DIR, builds the consumer project
# CONSUMER_DIR against it, then moves the installed tree and runs its program
# with no library path set.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

set(staged "${WORK_DIR}/staged")
set(moved "${WORK_DIR}/moved elsewhere")
file(REMOVE_RECURSE "${WORK_DIR}")

run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${staged}")

run("${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${WORK_DIR}/consumer"
  -G "${GENERATOR}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_BUILD_TYPE=${CONFIG}"
  "-DCMAKE_PREFIX_PATH=${staged}")
run("${CMAKE_COMMAND}" --build "${WORK_DIR}/consumer" --config "${CONFIG}")
file(GLOB_RECURSE consumer LIST_DIRECTORIES false "${WORK_DIR}/consumer/consumer" "${WORK_DIR}/consumer/consumer.exe")
run(${consumer})
if(NOT output STREQUAL "42 0\n")
  message(FATAL_ERROR "the consumer printed \"${output}\"")
endif()

file(RENAME "${staged}" "${moved}")
run("${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH "${moved}/bin/Nurvask")
if(NOT output STREQUAL "Converted number is:-12\nData integrity is compromised\n")
  message(FATAL_ERROR "the moved program printed \"${output}\"")
endif()
