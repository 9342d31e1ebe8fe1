# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless PROGRAM's import table takes all of EXPORTS by name from the DLL
# LIBRARY_NAME, so that the loader binds them before the program runs, and the
# program and LIBRARY share one C++ runtime DLL rather than copies of their own.
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

# The import tables of `file`, as objdump prints them.
function(imports file out)
  tool_output(headers "${OBJDUMP}" -p "${file}")
  string(REGEX MATCH "\nThe Import Tables[^\n]*\n.*" tables "${headers}")
  set(${out} "${tables}" PARENT_SCOPE)
endfunction()

# The names that `tables` take from `dll`, by name.
function(names_from tables dll out)
  literal_pattern("${dll}" dll_pattern)
  string(REGEX MATCH "\tDLL Name: ${dll_pattern}\n[^\n]*\n([^\n]+\n)*" block "${tables}")
  string(REGEX MATCHALL "\t[0-9a-f]+\t +[0-9]+  [^\n]+" lines "${block}")
  list(TRANSFORM lines REPLACE "^\t[0-9a-f]+\t +[0-9]+  " "")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

imports("${PROGRAM}" program)
names_from("${program}" "${LIBRARY_NAME}" bound)
foreach(name IN LISTS EXPORTS)
  if(NOT name IN_LIST bound)
    message(SEND_ERROR "${PROGRAM} does not import ${name} by name from ${LIBRARY_NAME} (it imports: ${bound})")
  endif()
endforeach()

# One C++ runtime, shared: the program uses libstdc++-6.dll, and the library
# takes whatever it needs of the runtime from there too (an optimised build
# may need nothing of it).
expect("${program}" "\tDLL Name: libstdc\\+\\+-6\\.dll\n" "${PROGRAM} does not use the shared C++ runtime DLL")
imports("${LIBRARY}" library)
names_from("${library}" libstdc++-6.dll from_runtime)
if(library MATCHES "\t[0-9a-f]+\t +[0-9]+  (_Z|__cxa_|__gxx_)[^\n]*" AND NOT from_runtime)
  message(SEND_ERROR "${LIBRARY} uses the C++ runtime but not the shared DLL:${CMAKE_MATCH_0}")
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
