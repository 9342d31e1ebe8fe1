# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Makes a git repository in WORK_DIR of the sources of SOURCE_DIR (as
# copy_sources finds them: FROM_GIT, a source package or a tarball) and walks
# it through releases, configured (generator GENERATOR, compiler
# CXX_COMPILER, no tests) after each step; the version that kestrane.pc gives
# must be
#   the first commit, which brings project()'s version in    that version
#   each commit after it, among them some that name another
#     version, or this one, in a comment, a quoted text or
#     another file                                            <version>+git<N>.<commit>
#   the sources with changes not committed (an edit, a file
#     added, one deleted, one staged; not a file that git
#     ignores)                                                <version>+git<N>.<commit>.dirty
#   with project()'s version changed and not committed, and   <next>~git<N>.<commit>.dirty
#     its source package
#   a shallow clone that does not reach the release           <version>+git.<commit>
#     one of the release's tag                                that version
#   a tarball of git archive's of a later commit              <version>+git.<commit>
#     once the release has a tag                              <version>+git<N>.<commit>
#     of the release's own commit                             that version
#   the next release, and one after that                      <next>, <next>+git1.<commit>
# each sorting in dpkg's order after the one that it follows. A build after
# a commit, and after an uncommitted edit, configures anew and makes the
# source package of the new version alone (its packages folder holding no
# other), with the edit in it (and a file added, none deleted), and after a
# further edit, without configuring, with that edit too. That source package, committed into a packager's own
# git repository with a packaging commit on top, keeps its version in
# kestrane.pc, the CMake package and the man page. A release after the next
# must leave the minimum versions of the Debian symbols file as they were.
# (Linux only: the symbols file is the Debian packages'.)
include("${CMAKE_CURRENT_LIST_DIR}/../support/checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(repo "${WORK_DIR}/repository")
set(build "${WORK_DIR}/build")
copy_sources("${SOURCE_DIR}" "${FROM_GIT}" "${repo}")
set(git git -C "${repo}" -c user.name=Someone -c user.email=someone@example.org
  -c commit.gpgSign=false -c tag.gpgSign=false)
run_tool(${git} init --quiet)
unset(ENV{SOURCE_DATE_EPOCH})

# Configures `source` in `binary` (by default, the walk's one build folder,
# configured anew each time, as a developer's is) and sets `out` to the
# version that kestrane.pc gives.
function(configure source out)
  set(binary "${build}")
  if(ARGN)
    set(binary "${ARGN}")
  endif()
  run_tool("${CMAKE_COMMAND}" -S "${source}" -B "${binary}" -G "${GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DBUILD_TESTING=OFF)
  file(STRINGS "${binary}/kestrane.pc" version REGEX "^Version: ")
  string(REGEX REPLACE "^Version: " "" version "${version}")
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Commits everything as `message` and sets `commit` to the commit's hash and
# `short` to its first 12 hex digits.
function(commit_all message commit short)
  run_tool(${git} add --all)
  run_tool(${git} commit --quiet --allow-empty -m "${message}")
  tool_output(hash ${git} rev-parse HEAD)
  string(STRIP "${hash}" hash)
  string(SUBSTRING "${hash}" 0 12 prefix)
  set(${commit} "${hash}" PARENT_SCOPE)
  set(${short} "${prefix}" PARENT_SCOPE)
endfunction()

# Fails unless `version` is `expected` (a regular expression).
function(expect_version step version expected)
  if(NOT version MATCHES "^${expected}$")
    message(SEND_ERROR "${step}: the version is \"${version}\", not one of \"${expected}\"")
  endif()
endfunction()

# Fails unless dpkg sorts `earlier` before `later`.
function(expect_order earlier later)
  execute_process(COMMAND dpkg --compare-versions "${earlier}" lt "${later}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "dpkg does not sort ${earlier} before ${later}")
  endif()
endfunction()

file(READ "${repo}/CMakeLists.txt" lists)
if(NOT lists MATCHES "\n  VERSION ([0-9]+)\\.([0-9]+)\\.([0-9]+)\n")
  message(FATAL_ERROR "CMakeLists.txt has no project() VERSION line")
endif()
set(version_line "${CMAKE_MATCH_0}")
set(major "${CMAKE_MATCH_1}")
set(release "${major}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
math(EXPR minor "${CMAKE_MATCH_2} + 1")
set(next "${major}.${minor}.0")
literal_pattern("${release}" release_pattern)
literal_pattern("${next}" next_pattern)

commit_all("Release ${release}" release_commit unused)
configure("${repo}" first)
expect_version("The release" "${first}" "${release_pattern}")
set(previous "${first}")

# Commits after the release, each of which leaves it where it is: where
# (a file to append to, or `project` for a line before project()'s VERSION
# argument, or `before` for lines before project()) and what.
set(comment "# Kestrane was at VERSION ${release} when this was written")
set(commits_that_name_versions
  "README.md|A change.\n"
  "CMakeLists.txt|${comment}\n"
  "project|  # VERSION 0.0.1 came before\n"
  "project|  #[[ VERSION 0.0.2\n  came before ]]\n"
  "before|set(kestrane_example \"\nproject(Example VERSION 0.0.3)\n\")\n"
  "README.md|project(Kestrane VERSION 0.0.4)\n")
set(count 0)
foreach(case IN LISTS commits_that_name_versions)
  string(REGEX REPLACE "\\|.*" "" where "${case}")
  string(REGEX REPLACE "^[^|]*\\|" "" text "${case}")
  if(where STREQUAL "project")
    string(REPLACE "${version_line}" "\n${text}  VERSION ${release}\n" changed "${lists}")
    file(WRITE "${repo}/CMakeLists.txt" "${changed}")
  elseif(where STREQUAL "before")
    string(REPLACE "\nproject(" "\n${text}project(" changed "${lists}")
    file(WRITE "${repo}/CMakeLists.txt" "${changed}")
  else()
    file(APPEND "${repo}/${where}" "${text}")
  endif()
  math(EXPR count "${count} + 1")
  commit_all("Commit ${count} after the release" commit short)
  configure("${repo}" version)
  string(STRIP "${text}" text)
  expect_version("A commit after the release that adds to ${where} \"${text}\"" "${version}"
    "${release_pattern}\\+git${count}\\.${short}")
  expect_order("${previous}" "${version}")
  set(previous "${version}")
  file(READ "${repo}/CMakeLists.txt" lists)
endforeach()
set(clean "${version}")

# Changes not committed, each undone after: a shell command in the
# repository, and whether it modifies the sources.
set(uncommitted
  "echo An edit. >> README.md|TRUE"
  "echo A new file. > NEW-FILE|TRUE"
  "rm HACKING.md|TRUE"
  "echo A staged edit. >> README.md && git add README.md|TRUE"
  "mkdir -p build && echo Ignored. > build/IGNORED|FALSE")
foreach(case IN LISTS uncommitted)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 change)
  list(GET case 1 modifies)
  run_tool(sh -c "${change}" WORKING_DIRECTORY "${repo}")
  configure("${repo}" version)
  if(modifies)
    expect_version("With \"${change}\" not committed" "${version}" "${release_pattern}\\+git${count}\\.${short}\\.dirty")
    expect_order("${clean}" "${version}")
  else()
    expect_version("With \"${change}\" (which git ignores)" "${version}" "${release_pattern}\\+git${count}\\.${short}")
  endif()
  run_tool(${git} reset --quiet --hard)
  run_tool(${git} clean --quiet --force -d)
endforeach()
set(dirty "${release}+git${count}.${short}.dirty")

# project()'s version raised and not committed: before that release.
string(REPLACE "${version_line}" "\n  VERSION ${next}\n" raised "${lists}")
file(WRITE "${repo}/CMakeLists.txt" "${raised}")
configure("${repo}" raised_version)
expect_version("With project()'s version raised to ${next} and not committed" "${raised_version}"
  "${next_pattern}~git${count}\\.${short}\\.dirty")
expect_order("${dirty}" "${raised_version}")
expect_order("${raised_version}" "${next}")
# Its source package, which the Debian packages are built from, says so too.
run_tool("${CMAKE_COMMAND}" --build "${build}" --target kestrane_source_package)
set(name "Kestrane-${raised_version}-source")
file(ARCHIVE_EXTRACT INPUT "${build}/packages/${name}.tar.gz" DESTINATION "${WORK_DIR}/raised")
configure("${WORK_DIR}/raised/${name}" version "${WORK_DIR}/raised-build")
expect_version("The source package of project()'s version raised and not committed" "${version}"
  "${next_pattern}~git${count}\\.${short}\\.dirty")
run_tool(${git} reset --quiet --hard)

# A shallow clone of the last commit, which cannot see the release, and one
# of the release's tag, which can.
run_tool(git clone --quiet --depth 1 "file://${repo}" "${WORK_DIR}/shallow")
configure("${WORK_DIR}/shallow" version "${WORK_DIR}/shallow-build")
expect_version("A shallow clone" "${version}" "${release_pattern}\\+git\\.${short}")
expect_order("${release}" "${version}")
run_tool(${git} tag --annotate --message "Kestrane ${release}" "v${release}" "${release_commit}")
run_tool(git clone --quiet --depth 1 --branch "v${release}" "file://${repo}" "${WORK_DIR}/shallow-release")
configure("${WORK_DIR}/shallow-release" version "${WORK_DIR}/shallow-release-build")
expect_version("A shallow clone of the release's tag" "${version}" "${release_pattern}")
run_tool(${git} tag --delete "v${release}")

# A forge's tarball, git archive's, unpacked outside any clone of its own:
# of the last commit, with no tag and with the release's; of the release.
# (Sources that are themselves such a tarball hold the commit that it was
# made of in place of the placeholders that git archive fills in.)
file(READ "${repo}/cmake/git-archive.cmake" placeholders)
if(NOT placeholders MATCHES "\\$Format:")
  message(STATUS "Left out the tarballs' versions: ${SOURCE_DIR} is a tarball of git archive's, "
    "whose cmake/git-archive.cmake holds no placeholders for another")
  set(tarballs FALSE)
else()
  set(tarballs TRUE)
endif()
function(configure_tarball commit out time)
  set(tarball "${WORK_DIR}/tarball")
  file(REMOVE_RECURSE "${tarball}")
  file(MAKE_DIRECTORY "${tarball}")
  run_tool(${git} archive --format=tar --prefix=kestrane/ --output "${tarball}/kestrane.tar" "${commit}")
  file(ARCHIVE_EXTRACT INPUT "${tarball}/kestrane.tar" DESTINATION "${tarball}")
  configure("${tarball}/kestrane" version "${tarball}/build")
  file(STRINGS "${tarball}/build/CPackProjectConfig.cmake" epoch REGEX "KESTRANE_SOURCE_DATE_EPOCH \"")
  string(REGEX REPLACE ".*EPOCH \"([0-9]*)\".*" "\\1" epoch "${epoch}")
  set(${out} "${version}" PARENT_SCOPE)
  set(${time} "${epoch}" PARENT_SCOPE)
endfunction()
if(tarballs)
  tool_output(commit_time ${git} log -1 --format=%ct "${commit}")
  string(STRIP "${commit_time}" commit_time)
  configure_tarball("${commit}" version time)
  expect_version("A tarball of a commit after the release, with no tag" "${version}"
    "${release_pattern}\\+git\\.${short}")
  expect_order("${release}" "${version}")
  if(NOT time STREQUAL commit_time)
    message(SEND_ERROR "A tarball of commit ${commit} records the time ${time}, not the commit's, ${commit_time}")
  endif()
  run_tool(${git} tag --annotate --message "Kestrane ${release}" "v${release}" "${release_commit}")
  configure_tarball("${commit}" version time)
  expect_version("A tarball of a commit after the release's tag" "${version}"
    "${release_pattern}\\+git${count}\\.${short}")
  configure_tarball("${release_commit}" version time)
  expect_version("A tarball of the release's tagged commit" "${version}" "${release_pattern}")
endif()

# A build after a commit, after an edit not committed, and after another
# edit: its source package each time, alone in the packages folder.
configure("${repo}" unused)
run_tool("${CMAKE_COMMAND}" --build "${build}" --target kestrane_source_package)
function(build_source_package step version expected_text)
  tool_output(output "${CMAKE_COMMAND}" --build "${build}" --target kestrane_source_package)
  set(${step}_output "${output}" PARENT_SCOPE)
  set(name "Kestrane-${version}-source")
  file(GLOB packages RELATIVE "${build}/packages" "${build}/packages/*")
  list(SORT packages)
  if(NOT packages STREQUAL "${name}.tar.gz;SHA256SUMS")
    message(SEND_ERROR "${step}: the packages folder holds ${packages}, not ${name}.tar.gz and SHA256SUMS alone")
    return()
  endif()
  file(STRINGS "${build}/packages/SHA256SUMS" sums)
  literal_pattern("${name}.tar.gz" package_pattern)
  if(NOT sums MATCHES "^[0-9a-f]+  ${package_pattern}$")
    message(SEND_ERROR "${step}: SHA256SUMS lists ${sums}, not ${name}.tar.gz alone")
  endif()
  set(unpacked "${WORK_DIR}/unpacked/${step}")
  file(REMOVE_RECURSE "${unpacked}")
  file(ARCHIVE_EXTRACT INPUT "${build}/packages/${name}.tar.gz" DESTINATION "${unpacked}")
  file(READ "${unpacked}/${name}/README.md" readme)
  string(FIND "${readme}" "${expected_text}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${step}: the source package's README.md lacks \"${expected_text}\"")
  endif()
endfunction()
file(APPEND "${repo}/README.md" "Committed.\n")
math(EXPR count "${count} + 1")
commit_all("Commit ${count} after the release" commit short)
build_source_package(after_commit "${release}+git${count}.${short}" "Committed.")
expect_order("${dirty}" "${release}+git${count}.${short}")
file(APPEND "${repo}/README.md" "Not committed.\n")
file(WRITE "${repo}/NEW-FILE" "Not added.\n")
file(REMOVE "${repo}/HACKING.md")
build_source_package(after_edit "${release}+git${count}.${short}.dirty" "Not committed.")
set(unpacked "${WORK_DIR}/unpacked/after_edit/Kestrane-${release}+git${count}.${short}.dirty-source")
if(NOT EXISTS "${unpacked}/NEW-FILE" OR EXISTS "${unpacked}/HACKING.md")
  message(SEND_ERROR "The source package of the sources with a file added and one deleted, not committed, "
    "lacks the one added or holds the one deleted")
endif()
file(APPEND "${repo}/README.md" "Not committed either.\n")
build_source_package(after_another_edit "${release}+git${count}.${short}.dirty" "Not committed either.")
if(after_another_edit_output MATCHES "Configuring done")
  message(SEND_ERROR "A further edit of sources already modified configured anew:\n${after_another_edit_output}")
endif()
include("${unpacked}/source-package.cmake")
if(NOT kestrane_source_work_tree_modified)
  message(SEND_ERROR "The source package of an edit not committed does not record it as modified")
endif()
# The Debian changelog that a build of it makes opens with an entry that says so.
foreach(step IN ITEMS after_commit after_edit)
  file(GLOB tree "${WORK_DIR}/unpacked/${step}/Kestrane-*-source")
  run_tool("${CMAKE_COMMAND}" "-DOUTPUT=${WORK_DIR}/${step}.changelog" -P "${tree}/cmake/debian-changelog.cmake")
  tool_output(changes dpkg-parsechangelog -l "${WORK_DIR}/${step}.changelog" -S Changes)
  set(says "Built from commit [0-9a-f]+[ \n.]+and changes not committed")
  if(step STREQUAL "after_edit" AND NOT changes MATCHES "${says}")
    message(SEND_ERROR "The Debian changelog of an edit not committed does not say so:\n${changes}")
  elseif(step STREQUAL "after_commit" AND changes MATCHES "${says}")
    message(SEND_ERROR "The Debian changelog of a commit speaks of changes not committed:\n${changes}")
  endif()
endforeach()

# The source package of a commit, imported into a packager's repository with
# a packaging commit on top: its version wins over their commits.
run_tool(${git} reset --quiet --hard)
run_tool(${git} clean --quiet --force -d)
build_source_package(packaged "${release}+git${count}.${short}" "Committed.")
set(packager "${WORK_DIR}/packager")
file(REMOVE_RECURSE "${packager}")
file(RENAME "${WORK_DIR}/unpacked/packaged/Kestrane-${release}+git${count}.${short}-source" "${packager}")
set(packager_git git -C "${packager}" -c user.name=Packager -c user.email=packager@example.org
  -c commit.gpgSign=false)
run_tool(${packager_git} init --quiet)
run_tool(${packager_git} add --all --force)
run_tool(${packager_git} commit --quiet -m "Import the upstream sources")
file(COPY "${packager}/packaging/debian/" DESTINATION "${packager}/debian")
run_tool(${packager_git} add --all)
run_tool(${packager_git} commit --quiet -m "Add the packaging")
configure("${packager}" version "${WORK_DIR}/packager-build")
literal_pattern("${release}+git${count}.${short}" recorded)
file(STRINGS "${WORK_DIR}/packager-build/KestraneConfigVersion.cmake" cmake_version REGEX "set\\(PACKAGE_VERSION ")
file(STRINGS "${WORK_DIR}/packager-build/driver/Nurvask.1" manual REGEX "^\\.TH ")
foreach(shown IN ITEMS "kestrane.pc|Version: ${version}" "KestraneConfigVersion.cmake|${cmake_version}"
                       "Nurvask.1|${manual}")
  string(REPLACE "|" ";" shown "${shown}")
  list(GET shown 0 file)
  list(GET shown 1 line)
  if(NOT line MATCHES "(^|[ \"])${recorded}([ \"]|$)")
    message(SEND_ERROR "Built in a packager's git repository, the source package's ${file} says "
      "\"${line}\", not its version ${release}+git${count}.${short}")
  endif()
endforeach()

# The next release, and a commit after it.
string(REPLACE "${version_line}" "\n  VERSION ${next}\n" lists "${lists}")
file(WRITE "${repo}/CMakeLists.txt" "${lists}")
commit_all("Release ${next}" unused unused)
configure("${repo}" third)
expect_version("The next release" "${third}" "${next_pattern}")
expect_order("${raised_version}" "${third}")
file(STRINGS "${build}/debian/symbols" symbols_of_next REGEX "^ ")
file(APPEND "${repo}/README.md" "Another change.\n")
commit_all("Another change" unused short)
configure("${repo}" fourth)
expect_version("The commit after the next release" "${fourth}" "${next_pattern}\\+git1\\.${short}")
expect_order("${third}" "${fourth}")
math(EXPR minor "${minor} + 1")
string(REPLACE "\n  VERSION ${next}\n" "\n  VERSION ${major}.${minor}.0\n" lists "${lists}")
file(WRITE "${repo}/CMakeLists.txt" "${lists}")
commit_all("Release ${major}.${minor}.0" unused unused)
configure("${repo}" unused)
file(STRINGS "${build}/debian/symbols" symbols_of_later REGEX "^ ")
if(NOT symbols_of_later STREQUAL symbols_of_next)
  message(SEND_ERROR "A release raised the symbols' minimum versions: ${symbols_of_next} became ${symbols_of_later}")
endif()
