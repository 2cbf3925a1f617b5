#!/usr/bin/env bash
# Start-up of the calculator against a bare Qt window and three desktop calculators: the time
# from starting the program to its first window being mapped on an X server, and its resident
# memory a second later. The CPU time all its threads used until then is reported too, as it
# depends much less on what else the machine is doing. Runs are interleaved so that the
# machine's load falls on all alike;
# the median and the best run are reported.
#
#   bench/desktop/startup_bench.sh [runs]
#
# Environment: BUILD_DIR (default build), OSTREL_BENCH_DISPLAY (default :11; an Xvfb is started
# there when no server answers). galculator, grpn and qalculate-gtk are measured when installed.
set -euo pipefail
# shellcheck source=window_bench_setup.sh
source "$(dirname "$0")/window_bench_setup.sh"
runs=${1:-15}
floor=$build/bench/desktop/ostrel_floor_window
bench_require "$timer" "$floor" "$program"
bench_start_display "${OSTREL_BENCH_DISPLAY:-:11}"
bench_private_calculator

names=("Qt floor" "Ostrel")
commands=("$floor" "$work/ostrel/Ostrel")
for other in galculator grpn qalculate-gtk; do
    if command -v "$other" >/dev/null; then
        names+=("$other")
        commands+=("$(command -v "$other")")
    fi
done

declare -A times rss cpu
for ((run = 0; run < runs; run++)); do
    for i in "${!names[@]}"; do
        read -r ms kb cpums < <(bench_measure "${commands[$i]}")
        times[$i]+="$ms "
        rss[$i]+="$kb "
        cpu[$i]+="$cpums "
    done
done

best() { tr ' ' '\n' | sed '/^$/d' | sort -n | head -1; }

floor_median=$(echo "${times[0]}" | median)
floor_cpu=$(echo "${cpu[0]}" | median)
printf '%-14s %10s %9s %8s %10s %8s %8s\n' "program" "median ms" "best ms" "x floor" "CPU ms" "x floor" "RSS MB"
for i in "${!names[@]}"; do
    m=$(echo "${times[$i]}" | median)
    b=$(echo "${times[$i]}" | best)
    c=$(echo "${cpu[$i]}" | median)
    r=$(echo "${rss[$i]}" | median)
    awk -v n="${names[$i]}" -v m="$m" -v b="$b" -v f="$floor_median" -v c="$c" -v fc="$floor_cpu" \
        -v r="$r" 'BEGIN { printf "%-14s %10.1f %9.1f %8.2f %10.1f %8.2f %8.1f\n", n, m, b, m / f, c, c / fc, r / 1024 }'
done
echo "($runs runs each, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg))"
