# SPDX-License-Identifier: MIT
# Outputs that do not depend on where or when they are built: the source and
# build folders are mapped to fixed names in everything the compiler records
# (debug information, __FILE__), the later map winning for the build folder
# inside the source folder, and a Windows link records no time in the PE
# header. Every other time that the build and its packages record is
# kestrane_source_date_epoch: SOURCE_DATE_EPOCH as given; or else, where the
# sources are a git clone (the source folder is the top of its own work tree,
# not a folder in some other repository), the time of the last commit; or
# else, where they come from the source package, the time of the commit it
# was made from, which it records in source-package.cmake
# (make-source-package.cmake); or else (a vendored copy, a forge's tarball)
# a fixed time, with a warning, but never for a release preset's build, which
# must reproduce. kestrane_sources_from_git tells whether git gave it.
set(kestrane_sources_from_git FALSE)
execute_process(COMMAND git rev-parse --show-toplevel
  WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result ERROR_QUIET)
if(result EQUAL 0)
  file(REAL_PATH "${top}" top)
  file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_dir)
  if(top STREQUAL source_dir)
    set(kestrane_sources_from_git TRUE)
  endif()
endif()

if(kestrane_sources_from_git)
  execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE kestrane_source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
elseif(EXISTS "${PROJECT_SOURCE_DIR}/source-package.cmake")
  include("${PROJECT_SOURCE_DIR}/source-package.cmake")
  # (Of a release, or of a commit after it: version.cmake.)
  string(FIND "${kestrane_source_version}+" "${PROJECT_VERSION}+" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "source-package.cmake records version ${kestrane_source_version}, "
      "but these sources say ${PROJECT_VERSION}: they are not the source package they came in")
  endif()
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(kestrane_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
if(NOT DEFINED kestrane_source_date_epoch)
  set(why "Kestrane takes the time that its build and packages record from "
    "SOURCE_DATE_EPOCH, from git in a clone, or from source-package.cmake in the source package, "
    "and ${PROJECT_SOURCE_DIR} is neither a clone nor the source package")
  if(KESTRANE_RELEASE_PRESET)
    message(FATAL_ERROR ${why} ": a release must reproduce, so set SOURCE_DATE_EPOCH")
  endif()
  # The earliest time that a ZIP can hold.
  set(kestrane_source_date_epoch 315532800)
  # (A project that vendors Kestrane packs none of its packages: no warning there.)
  if(PROJECT_IS_TOP_LEVEL)
    set(mode WARNING)
  else()
    set(mode STATUS)
  endif()
  message(${mode} ${why} ": it records 1980-01-01 00:00:00 UTC (set SOURCE_DATE_EPOCH for another time)")
elseif(NOT kestrane_source_date_epoch MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a time after 1970 in seconds, not \"${kestrane_source_date_epoch}\"")
endif()

# The maps, in debug information and in __FILE__, each only where the
# builder's flags map no folder there themselves: a distribution maps them to
# where its debug packages find the sources, which a later map would undo.
# (kestrane_missing_hardening, hardening.cmake, reads such a table.)
set(maps
  "-f(file|debug)-prefix-map=>-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.|-fdebug-prefix-map=${PROJECT_BINARY_DIR}=build"
  "-f(file|macro)-prefix-map=>-fmacro-prefix-map=${PROJECT_SOURCE_DIR}=.|-fmacro-prefix-map=${PROJECT_BINARY_DIR}=build")
kestrane_missing_hardening("${maps}" "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${kestrane_build_type}}" kestrane_prefix_maps)
list(TRANSFORM kestrane_prefix_maps REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>")
add_compile_options(${kestrane_prefix_maps})
if(WIN32)
  add_link_options("LINKER:--no-insert-timestamp")
endif()
