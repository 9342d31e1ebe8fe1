# SPDX-License-Identifier: MIT
# The MinGW-w64 runtime DLLs that the program and the library load: the C++
# runtime, shared by both, and what it needs in turn. They go beside the
# programs in the build tree (so tests run as built) and, stripped, into the
# installed tree (so that it runs on a Windows machine as it stands), their
# debug information with the rest of it (split-debug-info.cmake).
# kestrane_runtime_dlls, their paths, is read by install-rules.cmake (for
# README.txt) and by the package and consumer tests.
#
# The oldest Windows on which every shipped file finds all that it imports:
# Windows Vista, which brought the GetTickCount64 of libwinpthread-1.dll
# (which the posix thread model's libstdc++-6.dll loads). Every shipped file
# says so in its header, so that an older Windows refuses the program with its
# own message rather than a missing entry point: the files that this build
# links, as their subsystem and OS versions; the runtime DLLs, as Debian built
# them, as their subsystem version, the one that Windows' loader compares
# with its own (kestrane_install_stripped sets it; objcopy sets no OS version).
# Package.ImportsExistOnTheMinimumWindows checks it against the imports.
# (The win32 thread model's runtime loads no libwinpthread-1.dll and would
# run on Windows XP, but its GCC 12 has no std::thread or std::mutex, which
# GoogleTest needs: the suite could not test the runtime that ships, for a
# Windows that has had no updates since 2014.)
set(kestrane_windows_minimum 6.0)
set(kestrane_windows_minimum_name "Windows Vista")
# winecfg's name for it (winecfg -v), for the tests that run under Wine set to it.
set(kestrane_windows_minimum_winecfg vista)
string(REPLACE "." ";" version "${kestrane_windows_minimum}")
list(GET version 0 major)
list(GET version 1 minor)
foreach(target IN ITEMS Kestrane Nurvask)
  target_link_options(${target} PRIVATE
    "LINKER:--major-subsystem-version,${major},--minor-subsystem-version,${minor}"
    "LINKER:--major-os-version,${major},--minor-os-version,${minor}")
endforeach()
set(kestrane_runtime_dlls "")
foreach(dll IN ITEMS libstdc++-6.dll libgcc_s_dw2-1.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  # The compiler prints the bare name back for a file it does not have.
  if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
    file(REAL_PATH "${path}" path)
    list(APPEND kestrane_runtime_dlls "${path}")
  endif()
endforeach()
if(NOT kestrane_runtime_dlls MATCHES "libstdc\\+\\+-6\\.dll")
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no libstdc++-6.dll to ship beside the program")
endif()

if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  file(COPY ${kestrane_runtime_dlls} DESTINATION "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
endif()
set(debug_dir "${PROJECT_BINARY_DIR}/mingw-runtime-debug")
file(MAKE_DIRECTORY "${debug_dir}")
foreach(dll IN LISTS kestrane_runtime_dlls)
  cmake_path(GET dll FILENAME name)
  execute_process(COMMAND ${kestrane_objcopy} --only-keep-debug "${dll}" "${debug_dir}/${name}.debug"
    COMMAND_ERROR_IS_FATAL ANY)
  if(KESTRANE_INSTALL)
    # (As programs: under Cygwin's ACLs a DLL that may not be executed does not load.)
    install(PROGRAMS "${dll}" DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Kestrane_Runtime)
    kestrane_install_stripped(${name} "${debug_dir}/${name}.debug" Kestrane_Runtime)
  endif()
endforeach()
