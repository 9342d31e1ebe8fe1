# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless PROGRAM's import table takes all of EXPORTS by name from the DLL
# LIBRARY_NAME, so that the loader binds them before the program runs, and the
# program and LIBRARY share one C++ runtime DLL rather than copies of their own.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/pe_reading.cmake")

# The names that the import table `names` (pe_imports') takes from `dll`.
function(names_from names dll out)
  literal_pattern("${dll}" dll_pattern)
  list(FILTER names INCLUDE REGEX "^${dll_pattern}\\|")
  list(TRANSFORM names REPLACE "^[^|]*\\|" "")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

pe_imports("${PROGRAM}" program_dlls program_names)
names_from("${program_names}" "${LIBRARY_NAME}" bound)
foreach(name IN LISTS EXPORTS)
  if(NOT name IN_LIST bound)
    message(SEND_ERROR "${PROGRAM} does not import ${name} by name from ${LIBRARY_NAME} (it imports: ${bound})")
  endif()
endforeach()

# One C++ runtime, shared: the program uses libstdc++-6.dll, and the library
# takes whatever it needs of the runtime from there too (an optimised build
# may need nothing of it).
if(NOT "libstdc++-6.dll" IN_LIST program_dlls)
  message(SEND_ERROR "${PROGRAM} does not use the shared C++ runtime DLL")
endif()
pe_imports("${LIBRARY}" library_dlls library_names)
names_from("${library_names}" libstdc++-6.dll from_runtime)
set(runtime_names "${library_names}")
list(FILTER runtime_names INCLUDE REGEX "\\|(_Z|__cxa_|__gxx_)")
if(runtime_names AND NOT from_runtime)
  message(SEND_ERROR "${LIBRARY} uses the C++ runtime but not the shared DLL: ${runtime_names}")
endif()

# Code that only the runtime library holds (allocation, exception support),
# which a statically linked runtime would bring into the DLL. An imported
# function also has a local jump stub under its name, beside its __imp_ entry.
tool_output(library_defined "${NM}" --defined-only "${LIBRARY}")
string(REGEX MATCHALL "\n[0-9a-f]+ [TtWw] _*(_Znw|_Zna|_Zdl|_Zda|__cxa_|__gxx_)[^\n]*" runtime_code "${library_defined}")
foreach(line IN LISTS runtime_code)
  string(REGEX REPLACE "^\n[0-9a-f]+ [TtWw] " "" symbol "${line}")
  string(FIND "${library_defined}" " I __imp_${symbol}\n" stub)
  if(stub EQUAL -1)
    message(SEND_ERROR "${LIBRARY} holds its own copy of C++ runtime code: ${symbol}")
  endif()
endforeach()
