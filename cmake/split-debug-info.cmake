# SPDX-License-Identifier: MIT
# Windows debuggers do not read DWARF, and a release should not carry it. The
# build tree keeps its binaries whole; each PE file that is installed is
# stripped and points to its debug information (.gnu_debuglink), which goes
# into a FILE.debug beside it that only an install of the Kestrane_Debug
# component, asked for by name, installs. objcopy would write the time of
# the day into a PE header; it writes kestrane_source_date_epoch instead.
# (kestrane_objcopy serves mingw-runtime.cmake too, for the runtime DLLs.)
set(kestrane_objcopy "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${kestrane_source_date_epoch}" "${CMAKE_OBJCOPY}")

# Keeps the debug information of `target` in its FILE.debug each time it is
# linked. (Called in the target's own folder.)
function(kestrane_keep_debug_info target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${kestrane_objcopy} --only-keep-debug "$<TARGET_FILE:${target}>" "$<TARGET_FILE:${target}>.debug"
    VERBATIM)
endfunction()

# Strips the file `name` that `component` installs in the programs' folder,
# pointing it to `debug_file`, which the debug component installs beside it,
# and gives it the subsystem version of the oldest Windows that the release
# runs on (kestrane_windows_minimum, mingw-runtime.cmake).
# (Called after the file's own install rule.)
function(kestrane_install_stripped name debug_file component)
  install(CODE "
    set(ENV{SOURCE_DATE_EPOCH} ${kestrane_source_date_epoch})
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --strip-all \"--add-gnu-debuglink=${debug_file}\"
      --subsystem console:${kestrane_windows_minimum}
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\"
      COMMAND_ERROR_IS_FATAL ANY)"
    COMPONENT ${component})
  install(FILES "${debug_file}" DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT Kestrane_Debug EXCLUDE_FROM_ALL)
endfunction()
