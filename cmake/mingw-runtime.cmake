# SPDX-License-Identifier: MIT
# The MinGW-w64 runtime DLLs that the program and the library load: the C++
# runtime, shared by both, and what it needs in turn. They go beside the
# programs in the build tree (so tests run as built) and, stripped, into the
# installed tree (so that it runs on a Windows machine as it stands), their
# debug information with the rest of it (split-debug-info.cmake).
# kestrane_runtime_dlls, their paths, is read by install-rules.cmake (for
# README.txt) and by the package and consumer tests.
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
    install(FILES "${dll}" DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Kestrane_Runtime)
    kestrane_install_stripped(${name} "${debug_dir}/${name}.debug" Kestrane_Runtime)
  endif()
endforeach()
