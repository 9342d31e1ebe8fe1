# SPDX-License-Identifier: MIT
# Outputs that do not depend on where or when they are built: the source and
# build folders are mapped to fixed names in everything the compiler records
# (debug information, __FILE__), the later map winning for the build folder
# inside the source folder, and a Windows link records no time in the PE
# header. Every other time that the build and its packages record is
# kestrane_source_date_epoch: SOURCE_DATE_EPOCH as given, or else the time of
# the last commit.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(kestrane_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git log -1 --format=%ct
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE kestrane_source_date_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result ERROR_QUIET)
  if(NOT result EQUAL 0)
    set(kestrane_source_date_epoch 0)  # neither told nor a clone
  endif()
endif()

add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
  "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
if(WIN32)
  add_link_options("LINKER:--no-insert-timestamp")
endif()
