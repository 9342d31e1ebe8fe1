# SPDX-License-Identifier: MIT
# Which C++ standard library, and which of its std::string layouts, this build
# compiles against, and on Windows for which architecture and C runtime, as
# the variables that library/kestrane_runtime.h.in records. The library
# includes its own header, so a value that did not hold for the library's
# compilation would stop its build.
#
# Sets kestrane_symbol_version, the ELF version node of the library's exports,
# which names that runtime: KESTRANE_<major> for libstdc++ with its C++11
# std::string, and a name of its own for each other layout. A program records
# the node of each name that it imports, so the loader refuses to start it
# against a library built for another layout, before any code runs.

# Sets `out` to whether the preprocessor expression `condition` holds after
# <string> is included.
function(kestrane_runtime_has condition out)
  try_compile(holds SOURCE_FROM_CONTENT probe.cpp
    "#include <string>\n#if !(${condition})\n#error\n#endif\nint main() { return 0; }\n"
    NO_CACHE CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
  set(${out} ${holds} PARENT_SCOPE)
endfunction()

set(KESTRANE_RUNTIME_CXX11_ABI 0)
set(KESTRANE_RUNTIME_LIBCXX_ABI 0)
set(KESTRANE_RUNTIME_LIBCXX_ALTERNATE_STRING_LAYOUT 0)
set(kestrane_symbol_version KESTRANE_${PROJECT_VERSION_MAJOR})
kestrane_runtime_has("defined(__GLIBCXX__)" KESTRANE_RUNTIME_LIBSTDCXX)
kestrane_runtime_has("defined(_LIBCPP_VERSION)" KESTRANE_RUNTIME_LIBCXX)
if(KESTRANE_RUNTIME_LIBSTDCXX)
  kestrane_runtime_has("_GLIBCXX_USE_CXX11_ABI" cxx11_abi)
  if(cxx11_abi)
    set(KESTRANE_RUNTIME_CXX11_ABI 1)
  endif()
  set(description "libstdc++, _GLIBCXX_USE_CXX11_ABI=${KESTRANE_RUNTIME_CXX11_ABI}")
  if(NOT KESTRANE_RUNTIME_CXX11_ABI)
    string(APPEND kestrane_symbol_version _LIBSTDCXX_OLD_STRING)
  endif()
elseif(KESTRANE_RUNTIME_LIBCXX)
  foreach(version IN ITEMS 1 2)
    kestrane_runtime_has("_LIBCPP_ABI_VERSION == ${version}" matches)
    if(matches)
      set(KESTRANE_RUNTIME_LIBCXX_ABI ${version})
    endif()
  endforeach()
  if(NOT KESTRANE_RUNTIME_LIBCXX_ABI)
    message(FATAL_ERROR "Kestrane: libc++ with an unknown _LIBCPP_ABI_VERSION")
  endif()
  string(APPEND kestrane_symbol_version _LIBCXX_ABI_${KESTRANE_RUNTIME_LIBCXX_ABI})
  set(description "libc++, _LIBCPP_ABI_VERSION=${KESTRANE_RUNTIME_LIBCXX_ABI}")
  # ABI version 2 implies it; version 1 takes it when asked.
  kestrane_runtime_has("defined(_LIBCPP_ABI_ALTERNATE_STRING_LAYOUT)" alternate_layout)
  if(alternate_layout)
    set(KESTRANE_RUNTIME_LIBCXX_ALTERNATE_STRING_LAYOUT 1)
    string(APPEND kestrane_symbol_version _ALTERNATE_STRING)
    string(APPEND description ", _LIBCPP_ABI_ALTERNATE_STRING_LAYOUT")
  endif()
else()
  message(FATAL_ERROR "Kestrane needs GNU libstdc++ or LLVM libc++; ${CMAKE_CXX_COMPILER} uses neither")
endif()

# On Windows, the architecture and the C runtime.
kestrane_runtime_has("defined(_WIN32) && defined(__i386__)" KESTRANE_RUNTIME_WINDOWS_X86)
kestrane_runtime_has("defined(_WIN32) && defined(__x86_64__)" KESTRANE_RUNTIME_WINDOWS_X64)
kestrane_runtime_has("defined(_UCRT)" ucrt)
set(KESTRANE_RUNTIME_UCRT 0)
if(ucrt)
  set(KESTRANE_RUNTIME_UCRT 1)
  string(APPEND description ", UCRT")
elseif(WIN32)
  string(APPEND description ", msvcrt.dll")
endif()
message(STATUS "Kestrane's C++ runtime: ${description}; symbol version ${kestrane_symbol_version}")
