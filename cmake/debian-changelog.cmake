# SPDX-License-Identifier: MIT
# The Debian changelog, made from CHANGELOG.md, which dpkg-buildpackage reads
# for the packages' version and debhelper installs in each package (the
# upstream change log beside it). Run in the sources, it writes the changelog
# of the releases, with the entry of a commit after the release where run in
# the source package of one (its source-package.cmake):
#   cmake -DOUTPUT=debian/changelog -P cmake/debian-changelog.cmake
# (the kestrane_debian_packages target runs it, cmake/debian-packages.cmake).

set(kestrane_debian_source kestrane)
set(kestrane_debian_revision 1)  # of this packaging of a release: 1.0.0-1
set(kestrane_debian_maintainer "The Kestrane authors <kestrane@example.org>")

# Writes to `output` the Debian changelog of the releases in `changelog`
# (CHANGELOG.md): an entry for each "## VERSION - YYYY-MM-DD" section, its
# "- " items as Debian's "  * " and their following lines, indented by two,
# by four. Where `version` (if given) is not the newest release, that of a
# commit after it, the "## Unreleased" section is its entry, UNRELEASED, with
# the commit `commit`, whether the sources held changes not committed to it
# (`modified`), and the time `epoch`; other sections are left out.
function(kestrane_debian_changelog changelog output version commit modified epoch)
  file(READ "${changelog}" rest)
  set(text "")
  set(trailer "")
  set(in_release FALSE)
  set(in_unreleased FALSE)
  set(unreleased "")
  set(newest "")
  while(NOT rest STREQUAL "")
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
      string(LENGTH "${rest}" end)
    endif()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" ${end} -1 rest)

    if(line MATCHES "^## ")
      string(APPEND text "${trailer}")
      set(trailer "")
      set(in_release FALSE)
      set(in_unreleased FALSE)
      if(line STREQUAL "## Unreleased")
        set(in_unreleased TRUE)
      elseif(line MATCHES "^## ([0-9][0-9A-Za-z.+~]*) - ([0-9]+-[0-9]+-[0-9]+)$")
        set(in_release TRUE)
        if(newest STREQUAL "")
          set(newest "${CMAKE_MATCH_1}")
        endif()
        execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C TZ=UTC0
            date "--date=${CMAKE_MATCH_2} 12:00:00" "+%a, %d %b %Y %H:%M:%S +0000"
          OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        if(NOT text STREQUAL "")
          string(APPEND text "\n")
        endif()
        string(APPEND text
          "${kestrane_debian_source} (${CMAKE_MATCH_1}-${kestrane_debian_revision}) unstable; urgency=medium\n\n")
        set(trailer "\n -- ${kestrane_debian_maintainer}  ${date}\n")
      endif()
    elseif(in_release AND line MATCHES "^- (.+)")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(in_release AND line MATCHES "^  (.+)")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    elseif(in_unreleased AND line MATCHES "^- (.+)")
      string(APPEND unreleased "  * ${CMAKE_MATCH_1}\n")
    elseif(in_unreleased AND line MATCHES "^  (.+)")
      string(APPEND unreleased "    ${CMAKE_MATCH_1}\n")
    elseif(in_release AND NOT line STREQUAL "")
      message(FATAL_ERROR "${changelog}: a release's entry holds only \"- \" items: ${line}")
    endif()
  endwhile()
  string(APPEND text "${trailer}")
  if(text STREQUAL "")
    message(FATAL_ERROR "${changelog} has no release: no \"## VERSION - YYYY-MM-DD\" section")
  endif()
  if(NOT version STREQUAL "" AND NOT version STREQUAL newest)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C TZ=UTC0
        date "--date=@${epoch}" "+%a, %d %b %Y %H:%M:%S +0000"
      OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(built "Built from commit ${commit},\n    after the release ${newest}.")
    if(modified)
      set(built "Built from commit ${commit}\n    and changes not committed to it; the last release is ${newest}.")
    endif()
    string(PREPEND text "${kestrane_debian_source} (${version}-${kestrane_debian_revision}) UNRELEASED; urgency=medium

  * ${built}
${unreleased}
 -- ${kestrane_debian_maintainer}  ${date}

")
  endif()
  file(WRITE "${output}" "${text}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  set(record "${CMAKE_CURRENT_LIST_DIR}/../source-package.cmake")
  set(kestrane_source_version "")
  set(kestrane_source_work_tree_modified FALSE)
  if(EXISTS "${record}")
    include("${record}")
  endif()
  kestrane_debian_changelog("${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md" "${OUTPUT}"
    "${kestrane_source_version}" "${kestrane_source_commit}" "${kestrane_source_work_tree_modified}"
    "${kestrane_source_date_epoch}")
  return()
endif()

