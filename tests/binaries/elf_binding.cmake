cmake_minimum_required(VERSION 3.25)
# Fails unless PROGRAM names the library LIBRARY_NAME as a load-time dependency,
# binds all of EXPORTS from it by name when it loads (no dlopen, no dlsym), finds
# it through a run path relative to itself, and shares one C++ runtime with it.
function(dynamic_section file out)
  execute_process(COMMAND "${READELF}" -d "${file}" OUTPUT_VARIABLE section RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${READELF} failed on ${file}")
  endif()
  set(${out} "${section}" PARENT_SCOPE)
endfunction()

dynamic_section("${PROGRAM}" program)
string(REPLACE "." "\\." library_name "${LIBRARY_NAME}")
if(NOT program MATCHES "\\(NEEDED\\) +Shared library: \\[${library_name}\\]")
  message(SEND_ERROR "${PROGRAM} does not name ${LIBRARY_NAME} as NEEDED")
endif()
if(NOT program MATCHES "\\(RUNPATH\\) +Library runpath: \\[\\$ORIGIN/[^]:]*\\]")
  message(SEND_ERROR "${PROGRAM} has no single run path relative to \$ORIGIN")
endif()
if(NOT program MATCHES "\\(FLAGS\\) +[^\n]*BIND_NOW")
  message(SEND_ERROR "${PROGRAM} is not marked to bind every name at load time")
endif()

# One C++ runtime, shared: the program uses the shared libstdc++, and the
# library takes whatever it needs of the runtime from there too (an optimised
# build may need nothing of it), never from a copy linked into itself.
if(NOT program MATCHES "\\(NEEDED\\) +Shared library: \\[libstdc\\+\\+\\.so")
  message(SEND_ERROR "${PROGRAM} does not use the shared C++ runtime")
endif()
# Code that only the runtime library holds, never the headers' inline code:
# allocation and the exception and start-up support.
set(runtime_only "(_Znw|_Zna|_Zdl|_Zda|__cxa_|__gxx_)")
set(runtime_symbol "(_Znw|_Zna|_Zdl|_Zda|_ZNS|_ZSt|_ZNKS|__cxa_|__gxx_)")
execute_process(COMMAND "${NM}" --defined-only "${LIBRARY}" OUTPUT_VARIABLE library_defined)
if(library_defined MATCHES "\n[0-9a-f]+ [TtWw] ${runtime_only}[^\n]*")
  message(SEND_ERROR "${LIBRARY} holds its own copy of C++ runtime code:${CMAKE_MATCH_0}")
endif()
execute_process(COMMAND "${NM}" -D --undefined-only "${LIBRARY}" OUTPUT_VARIABLE library_imports)
dynamic_section("${LIBRARY}" library)
if(library_imports MATCHES " U ${runtime_symbol}" AND
   NOT library MATCHES "\\(NEEDED\\) +Shared library: \\[libstdc\\+\\+\\.so")
  message(SEND_ERROR "${LIBRARY} uses the C++ runtime but not the shared one")
endif()

execute_process(COMMAND "${NM}" -D --undefined-only "${PROGRAM}" OUTPUT_VARIABLE undefined)
foreach(name IN LISTS EXPORTS)
  if(NOT undefined MATCHES "(^|\n) *U ${name}\n")
    message(SEND_ERROR "${PROGRAM} does not import ${name}")
  endif()
endforeach()
if(undefined MATCHES " U (dlopen|dlsym|dlmopen)")
  message(SEND_ERROR "${PROGRAM} looks up libraries or names itself: ${CMAKE_MATCH_1}")
endif()
