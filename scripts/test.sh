#!/usr/bin/env bash
# Builds everything and runs every test: the full build, the window-free cores once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing run of every reader.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The Debian packages, installed and purged for real: that needs root.
if [ "$(id -u)" -eq 0 ]; then
    "$root/scripts/package_test.sh"
else
    echo "Skipped the package test: installing packages needs root."
fi

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTREL_ENGINES_ONLY=ON \
    -DOSTREL_SANITIZE=ON -DOSTREL_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

"$root/scripts/fuzz.sh"
echo "All tests passed."
