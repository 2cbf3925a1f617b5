#!/usr/bin/env bash
# Builds the Debian packages of the suite (debian/: debhelper with its CMake build system) from a
# copy of this checkout, without running the tests, and prints the folder that holds the .deb
# files (build-packages/ unless given). The build's own output goes to standard error.
# Usage: scripts/package.sh [OUTPUT_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-packages}" && cd "${1:-$root/build-packages}" && pwd)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
source=$out/ostrel-$version

# dpkg-buildpackage leaves its results beside the source folder and its work inside it: a copy
# of the files git knows (committed or not) keeps the checkout clean. A copy at the same place
# every time lets the compiler cache find its earlier work.
rm -rf "$source" "$out"/*.deb "$out"/*.buildinfo "$out"/*.changes
mkdir -p "$source"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    # A file deleted but not yet committed is left out.
    git -C "$root" ls-files -z --cached --others --exclude-standard |
        tar -C "$root" --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$source" -xf -
else
    tar -C "$root" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$source" -xf -
fi

if command -v ccache >/dev/null; then
    # debhelper gives the build a home folder of its own: the cache is named outright.
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache} CCACHE_BASEDIR=${CCACHE_BASEDIR:-$out}
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
(cd "$source" && DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -b) >&2
echo "$out"
