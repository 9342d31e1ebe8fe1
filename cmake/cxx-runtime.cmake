# SPDX-License-Identifier: MIT
# Which C++ standard library, and which of its std::string layouts, this build
# compiles against, as the variables that library/kestrane_runtime.h.in
# records. The library includes its own header, so a value that did not hold
# for the library's compilation would stop its build.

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
kestrane_runtime_has("defined(__GLIBCXX__)" KESTRANE_RUNTIME_LIBSTDCXX)
kestrane_runtime_has("defined(_LIBCPP_VERSION)" KESTRANE_RUNTIME_LIBCXX)
if(KESTRANE_RUNTIME_LIBSTDCXX)
  kestrane_runtime_has("_GLIBCXX_USE_CXX11_ABI" cxx11_abi)
  if(cxx11_abi)
    set(KESTRANE_RUNTIME_CXX11_ABI 1)
  endif()
  set(description "libstdc++, _GLIBCXX_USE_CXX11_ABI=${KESTRANE_RUNTIME_CXX11_ABI}")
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
  set(description "libc++, _LIBCPP_ABI_VERSION=${KESTRANE_RUNTIME_LIBCXX_ABI}")
else()
  message(FATAL_ERROR "Kestrane needs GNU libstdc++ or LLVM libc++; ${CMAKE_CXX_COMPILER} uses neither")
endif()
message(STATUS "Kestrane's C++ runtime: ${description}")
