# SPDX-License-Identifier: MIT
# Developer mode (the presets turn it on): the project's own code compiled
# with these warnings, as errors. Set for this folder and those under it, so
# for the project's own targets only, and after the builder's flags, which it
# leaves alone: a distribution builds without it, with flags of its own.
option(KESTRANE_DEVELOPER_MODE "Compile the project's own code with its warnings, as errors" OFF)
if(KESTRANE_DEVELOPER_MODE)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wall;-Wextra;-Wpedantic;-Wconversion;-Wsign-conversion;-Wshadow;-Wcast-qual;-Wold-style-cast;-Wnon-virtual-dtor;-Woverloaded-virtual;-Wformat=2;-Wundef;-Wnull-dereference;-Wimplicit-fallthrough>")
  set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
endif()
