# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Fails unless PROGRAM names the library LIBRARY_NAME as a load-time dependency,
# binds all of EXPORTS from it by name and symbol version SYMBOL_VERSION when
# it loads (no dlopen, no dlsym), and shares one C++ runtime with it. (How an
# installed program finds the library is the package checks' part.)
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

set(needs_runtime "\\(NEEDED\\) +Shared library: \\[libstdc\\+\\+\\.so")

tool_output(program "${READELF}" -d "${PROGRAM}")
literal_pattern("${LIBRARY_NAME}" library_name)
expect("${program}" "\\(NEEDED\\) +Shared library: \\[${library_name}\\]"
  "${PROGRAM} does not name ${LIBRARY_NAME} as NEEDED")
expect("${program}" "\\(FLAGS\\) +[^\n]*BIND_NOW"
  "${PROGRAM} is not marked to bind every name at load time")

tool_output(imports "${NM}" -D --undefined-only "${PROGRAM}")
set(missing "")
foreach(name IN LISTS EXPORTS)
  if(NOT imports MATCHES "(^|\n) *U ${name}@${SYMBOL_VERSION}\n")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  string(JOIN ", " missing ${missing})
  message(SEND_ERROR "${PROGRAM} does not import ${missing} of version ${SYMBOL_VERSION}; it imports:\n${imports}")
endif()
if(imports MATCHES " U (dlopen|dlsym|dlmopen)")
  message(SEND_ERROR "${PROGRAM} looks up libraries or names itself: ${CMAKE_MATCH_1}")
endif()

# One C++ runtime, shared: the program uses the shared libstdc++, and the
# library takes whatever it needs of the runtime from there too (an optimised
# build may need nothing of it), never from a copy linked into itself.
expect("${program}" "${needs_runtime}" "${PROGRAM} does not use the shared C++ runtime")
# Code that only the runtime library holds, never the headers' inline code:
# allocation and the exception and start-up support.
tool_output(library_defined "${NM}" --defined-only "${LIBRARY}")
if(library_defined MATCHES "\n[0-9a-f]+ [TtWw] (_Znw|_Zna|_Zdl|_Zda|__cxa_|__gxx_)[^\n]*")
  message(SEND_ERROR "${LIBRARY} holds its own copy of C++ runtime code:${CMAKE_MATCH_0}")
endif()
tool_output(library_imports "${NM}" -D --undefined-only "${LIBRARY}")
tool_output(library "${READELF}" -d "${LIBRARY}")
if(library_imports MATCHES " U (_Znw|_Zna|_Zdl|_Zda|_ZNS|_ZSt|_ZNKS|__cxa_|__gxx_)")
  expect("${library}" "${needs_runtime}" "${LIBRARY} uses the C++ runtime but not the shared one")
endif()
