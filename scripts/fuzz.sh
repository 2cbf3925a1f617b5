#!/usr/bin/env bash
# Builds every libFuzzer target with clang and runs each for a bounded time from its seed
# inputs kept in the repository. Prints executions per second and coverage of every target; a finding
# fails with its reproducer printed. FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-20}
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # ccache does not read the coverage ignore list by itself.
    export CCACHE_EXTRAFILES="$root/cmake/fuzz_coverage_ignorelist.txt"
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOSTREL_ENGINES_ONLY=ON -DOSTREL_FUZZ=ON -DOSTREL_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target ostrel_fuzz_targets

# A small quarantine keeps use-after-free checks within a run without touching hundreds of
# megabytes of fresh pages, and eight frames of each allocation's stack are enough for a report;
# slow inputs are picked less often, so deep calculator stacks do not dominate.
export ASAN_OPTIONS=quarantine_size_mb=16:malloc_context_size=8:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
failed=0
printf '%-30s %10s %8s %8s %8s\n' target runs exec/s cov ft
while read -r name program seeds options; do
    [ -n "$name" ] || continue
    read -r -a flags <<<"${options:-}"
    work="$build/fuzz-run/$name"
    rm -rf "$work"
    mkdir -p "$work/corpus"
    if (cd "$work" && "$program" -max_total_time="$seconds" -print_final_stats=1 \
        -entropic_scale_per_exec_time=1 -artifact_prefix="$work/" "${flags[@]}" corpus "$seeds") \
        >"$work/log" 2>&1; then
        done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log" | tail -1)
        runs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$done_line")
        rate=$(grep -E '^stat::average_exec_per_sec' "$work/log" | awk '{print $2}')
        cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$done_line")
        ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$done_line")
        printf '%-30s %10s %8s %8s %8s\n' "$name" "$runs" "$rate" "$cov" "$ft"
    else
        failed=1
        echo "FUZZ FINDING in $name:"
        grep -vE '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)' "$work/log" | tail -60
        for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
            [ -f "$artifact" ] || continue
            echo "Reproducer $(basename "$artifact") ($(stat -c %s "$artifact") bytes), base64:"
            base64 -w 76 "$artifact" | head -40
            echo "Replay: $program $artifact"
        done
    fi
done <"$build/fuzz_targets.txt"
exit "$failed"
