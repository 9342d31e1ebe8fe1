# SPDX-License-Identifier: MIT
# Builds and runs every test and check, one step after another:
#   package            Linux x86-64 release: the main suite with g++, every text
#                      field, valgrind's memcheck, the release checks, then the
#                      Debian packages and the TGZ
#   package in French  its suite once more (less every text field and the second
#                      build) in the locale fr_FR.UTF-8, whose tools speak French
#   windows-package    32-bit Windows on x86 release: its suite under Wine, ZIPs
#   windows64-package  64-bit Windows on x64 release: its suite under Wine, ZIPs
#   <architecture>     Linux on each other Debian 12 release architecture, by
#                      its preset in cmake/architectures.txt (aarch64, ...):
#                      the suite, under qemu-user where the list names an
#                      emulator (i386 runs as it is), then its TGZ (and
#                      i386's Debian packages)
#   clang              the suite with clang, clang-tidy on every file
#   sanitize           the suite with AddressSanitizer and UndefinedBehaviorSanitizer
#   fuzz               a bounded libFuzzer run from the committed seeds
#   format             clang-format, which must find nothing to change
#   cppcheck           cppcheck on the project's own code
#
#   cmake -P cmake/run-tests.cmake
#
# Each step runs even when an earlier one failed; the script fails if any
# did. A tool that a step needs and the machine lacks fails that step, naming
# the Debian package that brings it (tools/install-packages test installs
# them all).
cmake_minimum_required(VERSION 3.25)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH source_dir)
set(failed "")

# Finds each of the programs ARGN, or fails step `name`, naming `packages`.
function(have_tools name packages out)
  set(missing "")
  foreach(program IN LISTS ARGN)
    find_program(tool_${program} ${program} PATHS /usr/lib/wine)  # where Debian keeps wine64
    if(NOT tool_${program})
      list(APPEND missing ${program})
    endif()
  endforeach()
  if(missing)
    string(JOIN " " missing ${missing})
    message(SEND_ERROR "Step ${name} needs ${missing}, from the Debian packages: ${packages}")
    set(failed ${failed} ${name} PARENT_SCOPE)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

function(run step)
  message(STATUS "Step ${step}")
  string(TIMESTAMP start "%s")
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE result)
  string(TIMESTAMP end "%s")
  math(EXPR seconds "${end} - ${start}")
  if(result EQUAL 0)
    message(STATUS "Step ${step}: passed in ${seconds} s")
  else()
    message(STATUS "Step ${step}: FAILED in ${seconds} s")
    set(failed ${failed} ${step} PARENT_SCOPE)
  endif()
endfunction()

macro(workflow step)
  run(${step} "${CMAKE_COMMAND}" --workflow --preset ${step})
endmacro()

# Wine's server of a Windows suite's build tree leaves by itself soon after
# the suite's last program (cmake/wine-run); then nothing of Wine's may be
# left running there.
macro(windows_workflow step)
  workflow(${step})
  set(prefix "${source_dir}/build/${step}/wine")
  run("${step}, Wine's server gone" timeout 60 env "WINEPREFIX=${prefix}" wineserver -w)
  run("${step}, nothing of Wine's left" "${source_dir}/cmake/wine-stop" --check "${prefix}")
endmacro()

have_tools(package "cmake ninja-build g++ libgtest-dev libbenchmark-dev valgrind abigail-tools clang libc++-14-dev pkg-config meson lintian dpkg-dev file git"
  found g++ ninja valgrind abidiff abidw clang++ pkg-config meson lintian dpkg-shlibdeps file git)
if(found)
  workflow(package)
  # Every check must read the tools' messages in a form that the locale does
  # not change; binutils' translations (binutils-common) make readelf's French.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=fr_FR.UTF-8 readelf --help OUTPUT_VARIABLE help)
  if(help MATCHES "Afficher les informations")
    run("package in French" "${CMAKE_COMMAND}" -E env LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
      "${CMAKE_CTEST_COMMAND}" --preset package -LE "exhaustive|reproducible")
  else()
    message(SEND_ERROR "Step package in French needs the locale fr_FR.UTF-8 (tools/install-packages test makes it)")
    list(APPEND failed "package in French")
  endif()
endif()

have_tools(windows-package "g++-mingw-w64-i686-posix wine wine32:i386 (after dpkg --add-architecture i386)"
  found i686-w64-mingw32-g++-posix wine wineserver)
if(found)
  windows_workflow(windows-package)
endif()

have_tools(windows64-package "g++-mingw-w64-x86-64-posix wine64" found x86_64-w64-mingw32-g++-posix wine64 wineserver)
if(found)
  windows_workflow(windows64-package)
endif()

include("${source_dir}/cmake/architectures.cmake")
foreach(architecture IN LISTS kestrane_architectures)
  set(step ${kestrane_${architecture}_preset})
  set(target ${kestrane_${architecture}_gnu_type})
  set(emulator ${kestrane_${architecture}_emulator})
  set(packages g++-${target})
  if(emulator)
    string(APPEND packages " qemu-user")
  else()
    string(APPEND packages " libstdc++6:${architecture} (after dpkg --add-architecture ${architecture})")
  endif()
  have_tools(${step} "${packages}" found ${target}-g++ ${emulator})
  if(found)
    workflow(${step})
  endif()
endforeach()

have_tools(clang "clang clang-tidy" found clang++ clang-tidy)
if(found)
  workflow(clang)
endif()

workflow(sanitize)

have_tools(fuzz "clang libclang-rt-14-dev" found clang++)
if(found)
  workflow(fuzz)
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
  # On the compile database of the package step. cppcheck does not read the
  # standard library's headers, so it is told the two macros of libstdc++'s
  # that kestrane.h checks. GoogleTest's tables of cases use their members
  # through GetParam, which cppcheck does not follow, and Google Benchmark
  # hands its state by non-const reference.
  run(cppcheck "${tool_cppcheck}" "--project=build/package/compile_commands.json" -ibuild
    --library=googletest --library=posix --std=c++17 -D__GLIBCXX__ -D_GLIBCXX_USE_CXX11_ABI=1
    --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 --quiet
    "--suppress=unusedStructMember:tests/*"
    "--suppress=constParameterCallback:bench/*")
endif()

if(failed)
  list(REMOVE_DUPLICATES failed)
  string(JOIN ", " failed_steps ${failed})
  message(FATAL_ERROR "Failed: ${failed_steps}")
endif()
message(STATUS "All steps passed.")
