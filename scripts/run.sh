#!/usr/bin/env bash
# Builds the calculator and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ -f calculator/desktop/CMakeLists.txt ]; then
    cmake --build build -j "$(nproc)" --target Ostrel
    exec build/calculator/desktop/Ostrel "$@"
fi
cmake --build build -j "$(nproc)" --target ostrel-cli
exec build/calculator/engine/ostrel-cli "$@"
