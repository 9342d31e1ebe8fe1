# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Configures the project in SOURCE_DIR (generator GENERATOR, compiler
# CXX_COMPILER, toolchain file TOOLCHAIN_FILE if any) once for each case below,
# in WORK_DIR, and fails unless the library's compile command, as
# compile_commands.json records it, has the flags that the case expects and
# none of those it refuses: the builder's flags, given on the command line or
# by a toolchain file's CMAKE_CXX_FLAGS_INIT, win over the project's
# hardening and its prefix maps, and the project adds its hardening and its
# warnings only where asked.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# The source folder, as a pattern: a source package's holds its version, as
# in Kestrane-1.0.0+git12.0123456789ab-source.
literal_pattern("${SOURCE_DIR}" source)

# name | a configure argument | the CMAKE_CXX_FLAGS_INIT of a toolchain file of
# the builder's | flags expected | flags refused (patterns, comma-separated)
set(cases
  "Defaults|||-fstack-protector-strong,-D_FORTIFY_SOURCE=2,-fdebug-prefix-map=${source}=.,-fmacro-prefix-map=${source}=.|-W,-Werror"
  "BuilderFortifiesAtLevel3|-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=3 -fstack-protector-all||-D_FORTIFY_SOURCE=3,-fstack-protector-all|-D_FORTIFY_SOURCE=2,-U_FORTIFY_SOURCE,-fstack-protector-strong"
  "BuilderTurnsTheStackProtectorOff|-DCMAKE_CXX_FLAGS=-fno-stack-protector||-fno-stack-protector|-fstack-protector-strong"
  "ToolchainFlagsInDeveloperMode|-DKESTRANE_DEVELOPER_MODE=ON|-D_FORTIFY_SOURCE=3|-D_FORTIFY_SOURCE=3,-Wall,-Werror|-D_FORTIFY_SOURCE=2,-U_FORTIFY_SOURCE"
  "HardeningOff|-DKESTRANE_HARDENING=OFF|||-fstack-protector,-D_FORTIFY_SOURCE,-U_FORTIFY_SOURCE"
  # The builder's own prefix map, as Fedora's and Arch's debug packages need
  # it, is the only one; where it maps one kind only, the project maps the other.
  "BuilderMapsPrefixes|-DCMAKE_CXX_FLAGS=-ffile-prefix-map=/b=/usr/src/debug/kestrane||-ffile-prefix-map=/b=/usr/src/debug/kestrane|-fdebug-prefix-map,-fmacro-prefix-map,-ffile-prefix-map=${source}"
  "BuilderMapsDebugInformation|-DCMAKE_CXX_FLAGS=-fdebug-prefix-map=/b=/usr/src/debug||-fdebug-prefix-map=/b=/usr/src/debug,-fmacro-prefix-map=${source}=.|-fdebug-prefix-map=${source},-ffile-prefix-map")

# The cases give the builder's flags themselves.
unset(ENV{CXXFLAGS})
unset(ENV{LDFLAGS})
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 argument)
  list(GET fields 2 toolchain_flags)
  list(GET fields 3 expected)
  list(GET fields 4 refused)
  string(REPLACE "," ";" expected "${expected}")
  string(REPLACE "," ";" refused "${refused}")
  set(build "${WORK_DIR}/${name}")
  set(toolchain "${TOOLCHAIN_FILE}")
  if(toolchain_flags)
    # The builder's toolchain file, on top of the build's own.
    set(toolchain "${WORK_DIR}/${name}-toolchain.cmake")
    set(content "set(CMAKE_CXX_FLAGS_INIT \"${toolchain_flags}\")\n")
    if(TOOLCHAIN_FILE)
      string(PREPEND content "include(\"${TOOLCHAIN_FILE}\")\n")
    endif()
    file(WRITE "${toolchain}" "${content}")
  endif()
  run_tool("${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_TOOLCHAIN_FILE=${toolchain}"
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF
    ${argument})

  file(READ "${build}/compile_commands.json" commands)
  json_find(command "${commands}" file "/library/value_record\\.cpp$" command)
  if(command STREQUAL "")
    message(FATAL_ERROR "${name}: ${build} has no compile command for library/value_record.cpp")
  endif()
  # The command's arguments as the shell reads them: a folder with a space
  # makes one argument of a quoted flag.
  separate_arguments(arguments UNIX_COMMAND "${command}")
  set(passed TRUE)
  foreach(flag IN LISTS expected)
    set(found "")
    foreach(argument IN LISTS arguments)
      if(argument MATCHES "^${flag}$")
        set(found "${argument}")
      endif()
    endforeach()
    if(found STREQUAL "")
      message(SEND_ERROR "${name}: the library is compiled without ${flag}:\n${command}")
      set(passed FALSE)
    endif()
  endforeach()
  foreach(flag IN LISTS refused)
    foreach(argument IN LISTS arguments)
      if(argument MATCHES "^${flag}")
        message(SEND_ERROR "${name}: the library is compiled with ${argument}:\n${command}")
        set(passed FALSE)
      endif()
    endforeach()
  endforeach()
  # (A Windows build's configure copies the runtime DLLs, tens of MB: a case
  # that passes leaves nothing; one that fails, its build folder for a look.)
  if(passed)
    file(REMOVE_RECURSE "${build}")
  endif()
endforeach()
