#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages in PACKAGE_DIR with dpkg, runs Nurvask from
# /usr/bin, builds the outside project (tests/consumers/project) against /usr
# through pkg-config and through find_package, then purges the packages and
# fails unless nothing of them is left. Only for a throwaway system (the fresh
# root of tests/fresh-root/check), never a machine's own /usr.
#   tests/packages/check_debian_install.sh PACKAGE_DIR
set -euo pipefail
packages_dir=$1
consumer=tests/consumers/project
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mapfile -t debs < <(find "$packages_dir" -maxdepth 1 -name '*.deb' | sort)
names=()
for deb in "${debs[@]}"; do
  names+=("$(dpkg-deb --field "$deb" Package)")
done
echo "Installing ${names[*]}"
dpkg --install "${debs[@]}"
for name in "${names[@]}"; do
  dpkg-query --listfiles "$name" >>"$scratch/files"
done

output=$(/usr/bin/Nurvask)
[ "$output" = $'Converted number is:-12\nData integrity is compromised' ] ||
  { echo "Nurvask printed: $output" >&2; exit 1; }

# The library is found through the loader's cache, which the trigger updated.
g++ -std=c++17 "$consumer/main.cpp" $(pkg-config --cflags --libs kestrane) -o "$scratch/by-pkg-config"
[ "$("$scratch/by-pkg-config")" = "42 0" ]
cmake -S "$consumer" -B "$scratch/by-cmake" -G Ninja >/dev/null
cmake --build "$scratch/by-cmake" >/dev/null
[ "$("$scratch/by-cmake/consumer")" = "42 0" ]
echo "Nurvask, and an outside project by pkg-config and by find_package, work"

dpkg --purge "${names[@]}"
left=""
while read -r file; do
  # A folder may stay where another package has it too (and the root, which
  # dpkg lists as "/."); nothing else may.
  if [ "$file" = "/." ]; then
    continue
  fi
  if [ -e "$file" ] && ! { [ -d "$file" ] && dpkg-query --search "$file" >/dev/null 2>&1; }; then
    left="$left $file"
  fi
done <"$scratch/files"
for name in "${names[@]}"; do
  if dpkg-query --status "$name" >/dev/null 2>&1; then
    left="$left (package $name)"
  fi
done
if ldconfig -p | grep -q libKestrane; then
  left="$left (libKestrane in the loader's cache)"
fi
if [ -n "$left" ]; then
  echo "Left after purging:$left" >&2
  exit 1
fi
echo "Purged; nothing of ${names[*]} is left"
