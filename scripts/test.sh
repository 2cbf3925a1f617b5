#!/usr/bin/env bash
# Builds everything and runs every test: the full build, the window-free cores once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzzing run of the engine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/install-deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DOSTREL_ENGINES_ONLY=ON \
    -DOSTREL_SANITIZE=ON -DOSTREL_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

if [ -f calculator/engine/fuzz/CMakeLists.txt ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DOSTREL_ENGINES_ONLY=ON -DOSTREL_FUZZ=ON -DOSTREL_BENCH=OFF
    cmake --build build-fuzz -j "$jobs" --target ostrel_engine_fuzz
    mkdir -p build-fuzz/corpus
    build-fuzz/calculator/engine/fuzz/ostrel_engine_fuzz -max_total_time="${FUZZ_SECONDS:-60}" \
        -print_final_stats=1 build-fuzz/corpus
fi
echo "All tests passed."
