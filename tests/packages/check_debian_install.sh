#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages in PACKAGE_DIR with dpkg (but the -dbgsym
# ones), and beside them the library's packages of another
# architecture from OTHER_DIR when given (Multi-Arch: same lets both be
# installed; dpkg refuses if any file they share differs). Checks that no
# installed ELF file has a run path, runs Nurvask from /usr/bin (and the
# other architecture's, unpacked, against its installed library), which must
# print the output that its build gives in the file OUTPUT
# (<build folder>/nurvask-output.txt), builds the
# outside project (tests/consumers/project) against /usr through pkg-config,
# whose flags must be only -lKestrane there, for each architecture, and
# through find_package, then purges the packages and fails if the loader's
# cache still names the library. (That nothing else of them is left, piuparts
# checks, in tests/fresh-root/check.) Each check that fails says what it got.
# Only for a throwaway system (the fresh roots of tests/fresh-root/check),
# never a machine's own /usr.
#   tests/packages/check_debian_install.sh OUTPUT PACKAGE_DIR [OTHER_DIR]
set -Eeuo pipefail
export LC_ALL=C  # the tools' messages in English, as the checks read them
trap 'echo "$0: line $LINENO failed ($?): $BASH_COMMAND" >&2' ERR
program_output=$(cat "$1")
packages_dir=$2
other_dir=${3:-}
consumer=tests/consumers/project
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Fails unless the output of the command (the rest of the arguments) is
# `expected`, naming the check `what` and showing what it got.
expect_output() {
  local what=$1 expected=$2 output
  shift 2
  if ! output=$("$@" 2>&1) || [ "$output" != "$expected" ]; then
    printf '%s: %s: expected\n%s\nbut "%s" gave\n%s\n' "$0" "$what" "$expected" "$*" "$output" >&2
    exit 1
  fi
}

mapfile -t debs < <(find "$packages_dir" -maxdepth 1 -name '*.deb' ! -name '*-dbgsym_*' | sort)
if [ ${#debs[@]} -eq 0 ]; then
  echo "$0: no Debian package in $packages_dir" >&2
  exit 1
fi
if [ -n "$other_dir" ]; then
  # Its program is the same file as this one's; it runs from where it is unpacked.
  mapfile -t other < <(find "$other_dir" -maxdepth 1 -name '*.deb' ! -name '*-dbgsym_*' | sort)
  for deb in "${other[@]}"; do
    if [ "$(dpkg-deb --field "$deb" Multi-Arch)" = same ]; then
      debs+=("$deb")
    else
      dpkg-deb --extract "$deb" "$scratch/other"
    fi
  done
  other_architecture=$(dpkg-deb --field "${other[0]}" Architecture)
fi
names=()
for deb in "${debs[@]}"; do
  names+=("$(dpkg-deb --showformat '${Package}:${Architecture}' --show "$deb")")
done
echo "Installing ${names[*]}"
dpkg --install "${debs[@]}"
for name in "${names[@]}"; do
  dpkg-query --listfiles "$name" >>"$scratch/files"
done

with_run_path=""
while read -r file; do
  if [ -f "$file" ] && [ ! -L "$file" ] && [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] &&
    readelf --dynamic "$file" 2>/dev/null | grep -Eq '\((RPATH|RUNPATH)\)'; then
    with_run_path="$with_run_path $file"
  fi
done <"$scratch/files"
if [ -n "$with_run_path" ]; then
  echo "$0: installed with a run path:$with_run_path" >&2
  exit 1
fi

expect_output "Nurvask's output" "$program_output" /usr/bin/Nurvask

# The library is found through the loader's cache, which the trigger updated.
# shellcheck disable=SC2016  # for the inner shell
expect_output "pkg-config's flags in /usr" "-lKestrane" sh -c 'echo $(pkg-config --cflags --libs kestrane)'
# shellcheck disable=SC2046  # one word per flag
g++ -std=c++17 "$consumer/main.cpp" $(pkg-config --cflags --libs kestrane) -o "$scratch/by-pkg-config"
expect_output "the project built by pkg-config" "42 0" "$scratch/by-pkg-config"
cmake -S "$consumer" -B "$scratch/by-cmake" >/dev/null
cmake --build "$scratch/by-cmake" >/dev/null
expect_output "the project built by find_package" "42 0" "$scratch/by-cmake/consumer"
echo "Nurvask, and an outside project by pkg-config and by find_package, work"

if [ -n "$other_dir" ]; then
  expect_output "$other_architecture Nurvask's output" "$program_output" "$scratch/other/usr/bin/Nurvask"
  # pkg-config as that architecture's own has it: its folders, which are the
  # system's there, and Debian's cross compiler, which searches them too.
  multiarch=$(dpkg-architecture "-a$other_architecture" -qDEB_HOST_MULTIARCH 2>/dev/null)
  other_gnu_type=$(dpkg-architecture "-a$other_architecture" -qDEB_HOST_GNU_TYPE 2>/dev/null)
  other_pkg_config=(env "PKG_CONFIG_LIBDIR=/usr/lib/$multiarch/pkgconfig:/usr/share/pkgconfig"
    "PKG_CONFIG_SYSTEM_LIBRARY_PATH=/usr/lib/$multiarch:/lib/$multiarch" pkg-config)
  # shellcheck disable=SC2016  # for the inner shell
  expect_output "$other_architecture pkg-config's flags in /usr" "-lKestrane" \
    sh -c 'echo $("$@" --cflags --libs kestrane)' sh "${other_pkg_config[@]}"
  # shellcheck disable=SC2046  # one word per flag
  "$other_gnu_type-g++" -std=c++17 "$consumer/main.cpp" $("${other_pkg_config[@]}" --cflags --libs kestrane) \
    -o "$scratch/other-by-pkg-config"
  expect_output "the $other_architecture project built by pkg-config" "42 0" "$scratch/other-by-pkg-config"
  echo "The $other_architecture library beside this one: its Nurvask, and an outside project by pkg-config, work"
fi

dpkg --purge "${names[@]}"
if ldconfig -p | grep -q libKestrane; then
  echo "$0: left after purging: libKestrane in the loader's cache" >&2
  exit 1
fi
echo "Purged ${names[*]}; the loader's cache no longer names the library"
