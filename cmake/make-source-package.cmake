# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Makes the source package DESTINATION/Kestrane-VERSION-source.tar.gz of the
# sources in the clone SOURCE_DIR as they are, which a build of them compiles:
# the files that git tracks, with their contents in the work tree, and those
# that it does not ignore, but none deleted, nor the build folder BUILD_DIR
# where it is inside; and source-package.cmake, which records what a build of
# them outside git would otherwise ask git for (reproducible.cmake, and the
# release checks). The same sources always give the same bytes, whatever the
# clone's configuration, the umask or the time.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DCOMMITS_SINCE_RELEASE=... [-DBUILD_DIR=...]
#     -DDESTINATION=... -P cmake/make-source-package.cmake
# (VERSION and COMMITS_SINCE_RELEASE as version.cmake gives them, VERSION
# ending in ".dirty" for sources with changes not committed)
# (the kestrane_source_package target runs it).
#
# It archives HEAD, or where the sources differ from it, a commit of theirs
# on top of HEAD, at HEAD's time; both are made and archived in a repository
# of its own, which borrows the clone's objects and leaves the clone as it
# was, and whose attributes turn export-subst off: the package holds
# cmake/git-archive.cmake as the sources do, and its record says the rest.
function(git out)
  execute_process(COMMAND git ${ARGN} WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "A source package is made from a git clone; git ${ARGN} failed (${result}): ${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

git(top rev-parse --show-toplevel)
file(REAL_PATH "${top}" top)
file(REAL_PATH "${SOURCE_DIR}" source_dir)
if(NOT top STREQUAL source_dir)
  message(FATAL_ERROR "${SOURCE_DIR} is not the top of a git clone of its own (that is ${top})")
endif()
git(commit rev-parse HEAD)
git(date log -1 --format=%ct)
git(objects rev-parse --git-path objects)
git(index rev-parse --git-path index)
cmake_path(ABSOLUTE_PATH objects BASE_DIRECTORY "${source_dir}")
cmake_path(ABSOLUTE_PATH index BASE_DIRECTORY "${source_dir}")
set(not_ours "")
if(BUILD_DIR)
  file(REAL_PATH "${BUILD_DIR}" build_dir)
  cmake_path(IS_PREFIX source_dir "${build_dir}" NORMALIZE inside)
  if(inside AND NOT source_dir STREQUAL build_dir)
    file(RELATIVE_PATH folder "${source_dir}" "${build_dir}")
    # (git add refuses to be told to leave out what it ignores.)
    execute_process(COMMAND git check-ignore --quiet "${folder}/" WORKING_DIRECTORY "${SOURCE_DIR}"
      RESULT_VARIABLE ignored)
    if(NOT ignored EQUAL 0)
      set(not_ours ":(exclude)${folder}")
    endif()
  endif()
endif()

execute_process(COMMAND mktemp -d -t kestrane-source.XXXXXXXX
  OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(repository "${work}/repository.git")
git(unused init --quiet --bare "${repository}")
file(WRITE "${repository}/objects/info/alternates" "${objects}\n")
file(WRITE "${repository}/info/attributes" "* -export-subst\n")
# The sources' tree, in a copy of the clone's index (what it has staged, and
# what it tracks though it would ignore it) brought up to the work tree.
if(EXISTS "${index}")
  file(COPY_FILE "${index}" "${work}/index")
endif()
set(ENV{GIT_INDEX_FILE} "${work}/index")
set(ENV{GIT_OBJECT_DIRECTORY} "${repository}/objects")
set(ENV{GIT_ALTERNATE_OBJECT_DIRECTORIES} "${objects}")
git(unused add --all -- . ${not_ours})
git(tree write-tree)
unset(ENV{GIT_INDEX_FILE})
unset(ENV{GIT_OBJECT_DIRECTORY})
unset(ENV{GIT_ALTERNATE_OBJECT_DIRECTORIES})
git(committed rev-parse HEAD^{tree})

set(modified FALSE)
if(VERSION MATCHES "\\.dirty$")
  set(modified TRUE)
endif()
set(archived "${commit}")
if(NOT tree STREQUAL committed)
  if(NOT modified)
    message(FATAL_ERROR "The sources in ${SOURCE_DIR} differ from their commit ${commit}, but the "
      "version ${VERSION} is the commit's: they changed after configure, so build again")
  endif()
  set(identity "Kestrane's source package")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "GIT_AUTHOR_NAME=${identity}" "GIT_COMMITTER_NAME=${identity}"
      GIT_AUTHOR_EMAIL=kestrane@example.org GIT_COMMITTER_EMAIL=kestrane@example.org
      "GIT_AUTHOR_DATE=@${date} +0000" "GIT_COMMITTER_DATE=@${date} +0000"
      git --git-dir "${repository}" -c commit.gpgSign=false -c i18n.commitEncoding=UTF-8
      commit-tree "${tree}" -p "${commit}" -m "The changes not committed in ${VERSION}"
    OUTPUT_VARIABLE archived OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND git --git-dir "${repository}" -c core.quotePath=false ls-tree -r --name-only "${archived}"
  OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" files "${files}")

set(name "Kestrane-${VERSION}-source")
set(record "# What this source package took from git: the version, the commit,
# the commits since the release (version.cmake), whether the sources held
# changes not committed, the time of the commit, which stands for
# SOURCE_DATE_EPOCH in a build outside git, and the files that it holds.
set(kestrane_source_version \"${VERSION}\")
set(kestrane_source_commit \"${commit}\")
set(kestrane_source_commits_since_release \"${COMMITS_SINCE_RELEASE}\")
set(kestrane_source_work_tree_modified ${modified})
set(kestrane_source_date_epoch \"${date}\")
set(kestrane_source_files\n")
foreach(file IN LISTS files)
  string(APPEND record "  \"${file}\"\n")
endforeach()
string(APPEND record ")\n")

file(MAKE_DIRECTORY "${DESTINATION}")
# (Modes, line ends and compression fixed, whatever the configuration.)
execute_process(COMMAND git --git-dir "${repository}" -c tar.umask=022 -c core.autocrlf=false
    -c "tar.tar.gz.command=gzip -cn" archive --format=tar.gz --prefix=${name}/
    "--add-virtual-file=${name}/source-package.cmake:${record}"
    --output "${DESTINATION}/${name}.tar.gz" "${archived}"
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE "${work}")
message(STATUS "Made ${DESTINATION}/${name}.tar.gz")
