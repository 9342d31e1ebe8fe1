# SPDX-License-Identifier: MIT
# Outputs that do not depend on where or when they are built: the source and
# build folders are mapped to fixed names in everything the compiler records
# (debug information, __FILE__), the later map winning for the build folder
# inside the source folder, and a Windows link records no time in the PE
# header. Every other time that the build and its packages record is
# kestrane_source_date_epoch: SOURCE_DATE_EPOCH as given; or else the time of
# the commit that the sources are of, as the first of these that holds tells
# it:
#   the source package, whose source-package.cmake records it
#     (make-source-package.cmake), wherever it is unpacked, inside a
#     packager's own git repository too, whose commits are not Kestrane's;
#   a git clone (the source folder is the top of its own work tree, not a
#     folder in some other repository): its last commit;
#   a forge's tarball, made by git archive, which writes the commit into
#     cmake/git-archive.cmake (kestrane_archive_commit, kestrane_archive_time);
# or else (a copy of the files alone) a fixed time, with a warning, but never
# for a release preset's build, which must reproduce. kestrane_sources_from_git
# tells whether git gave it.
set(kestrane_sources_from_git FALSE)
if(EXISTS "${PROJECT_SOURCE_DIR}/source-package.cmake")
  include("${PROJECT_SOURCE_DIR}/source-package.cmake")
  # (Of a release, of a commit after it, or of one whose uncommitted changes
  # give the next: version.cmake.)
  string(REPLACE "." "\\." version "${PROJECT_VERSION}")
  if(NOT kestrane_source_version MATCHES "^${version}([+~]|$)")
    message(FATAL_ERROR "source-package.cmake records version ${kestrane_source_version}, "
      "but these sources say ${PROJECT_VERSION}: they are not the source package they came in")
  endif()
else()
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
  else()
    include("${PROJECT_SOURCE_DIR}/cmake/git-archive.cmake")
    if(kestrane_archive_commit MATCHES "^[0-9a-f]+$")
      set(kestrane_source_date_epoch "${kestrane_archive_time}")
    else()
      unset(kestrane_archive_commit)
    endif()
  endif()
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(kestrane_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()
if(NOT DEFINED kestrane_source_date_epoch)
  set(why "Kestrane takes the time that its build and packages record from "
    "SOURCE_DATE_EPOCH, from source-package.cmake in the source package, from git in a clone, or "
    "from the commit that git archive writes into a tarball of it, and ${PROJECT_SOURCE_DIR} is none of these")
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
