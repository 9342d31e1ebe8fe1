# SPDX-License-Identifier: MIT
# Outputs that do not depend on where or when they are built: the source and
# build folders are mapped to fixed names in everything the compiler records
# (debug information, __FILE__), the later map winning for the build folder
# inside the source folder, and a Windows link records no time in the PE
# header. (Packages take their times from SOURCE_DATE_EPOCH: packaging.cmake.)
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
  "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
if(WIN32)
  add_link_options("LINKER:--no-insert-timestamp")
endif()
