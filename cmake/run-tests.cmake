# SPDX-License-Identifier: MIT
# Builds and runs every test and check, one workflow preset after another:
#   native     the main suite with g++ (dev, or ci), valgrind's memcheck included
#   windows    the suite for 32-bit Windows on x86, under Wine
#   windows64  the suite for 64-bit Windows on x64, under 64-bit Wine
#   aarch64    the suite for Linux on 64-bit Arm, under qemu-user
#   s390x      the suite for big-endian Linux on IBM Z, under qemu-user
#   clang      the suite with clang, clang-tidy on every file
#   sanitize   the suite with AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz       a bounded libFuzzer run from the committed seeds
#   format     clang-format, which must find nothing to change
#   cppcheck   cppcheck on the project's own code
#
#   cmake -P cmake/run-tests.cmake               development presets; a step
#                                                whose tools are missing is skipped
#   cmake -D PRESET=ci -P cmake/run-tests.cmake  CI presets; every step must run
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED PRESET)
  set(PRESET dev)
endif()
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source_dir)
set(failed "")

# Finds each of `programs`, or says that step `name` is skipped and which
# Debian packages bring them; in CI a missing tool fails the run.
function(have_tools name packages out)
  set(found TRUE)
  foreach(program IN LISTS ARGN)
    find_program(tool_${program} ${program})
    if(NOT tool_${program})
      set(found FALSE)
    endif()
  endforeach()
  if(NOT found)
    string(JOIN " " needs ${ARGN})
    if(PRESET STREQUAL "ci")
      message(FATAL_ERROR "Step ${name} needs ${needs}: apt-get install ${packages}")
    endif()
    message(NOTICE "Skipped step ${name}: it needs ${needs}. On Debian 12: apt-get install ${packages}")
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(run step)
  message(STATUS "Step ${step}")
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    set(failed ${failed} ${step} PARENT_SCOPE)
  endif()
endfunction()

macro(workflow step preset)
  run(${step} "${CMAKE_COMMAND}" --workflow --preset ${preset})
endmacro()

workflow(native ${PRESET})

have_tools(windows "g++-mingw-w64-i686 wine wine32:i386 (after dpkg --add-architecture i386)" found
  i686-w64-mingw32-g++-posix wine wineserver)
if(found)
  workflow(windows windows-${PRESET})
  # The suite leaves Wine's server running for quick runs; it is done now.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${source_dir}/build/windows-${PRESET}/wine"
    "${tool_wineserver}" -k ERROR_QUIET)
endif()

have_tools(windows64 "g++-mingw-w64-x86-64-posix wine64" found x86_64-w64-mingw32-g++-posix wine64 wineserver)
if(found)
  workflow(windows64 windows64-${PRESET})
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "WINEPREFIX=${source_dir}/build/windows64-${PRESET}/wine"
    "${tool_wineserver}" -k ERROR_QUIET)
endif()

have_tools(aarch64 "g++-aarch64-linux-gnu qemu-user" found aarch64-linux-gnu-g++ qemu-aarch64)
if(found)
  workflow(aarch64 aarch64)
endif()

have_tools(s390x "g++-s390x-linux-gnu qemu-user" found s390x-linux-gnu-g++ qemu-s390x)
if(found)
  workflow(s390x s390x)
endif()

have_tools(clang "clang clang-tidy" found clang++ clang-tidy)
if(found)
  workflow(clang clang)
endif()

workflow(sanitize sanitize)

have_tools(fuzz "clang libclang-rt-14-dev" found clang++)
if(found)
  workflow(fuzz fuzz)
endif()

have_tools(format "clang-format git" found clang-format git)
if(found)
  execute_process(COMMAND git ls-files -- "*.cpp" "*.h" WORKING_DIRECTORY "${source_dir}"
    OUTPUT_VARIABLE sources OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "\n" ";" sources "${sources}")
  run(format "${tool_clang-format}" --dry-run --Werror ${sources})
endif()

have_tools(cppcheck cppcheck found cppcheck)
if(found)
  # GoogleTest's tables of cases use their members through GetParam, which
  # cppcheck does not follow, and Google Benchmark hands its state by non-const
  # reference.
  run(cppcheck "${tool_cppcheck}" "--project=build/${PRESET}/compile_commands.json" -ibuild
    --library=googletest --library=posix --std=c++17
    --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 --quiet
    "--suppress=unusedStructMember:tests/*"
    "--suppress=constParameterCallback:bench/*")
endif()

if(failed)
  string(JOIN ", " failed_steps ${failed})
  message(FATAL_ERROR "Failed: ${failed_steps}")
endif()
message(STATUS "All steps passed.")
