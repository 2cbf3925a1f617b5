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
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${1:-15}
display=${OSTREL_BENCH_DISPLAY:-:11}
timer=$build/bench/desktop/ostrel_window_shown_timer
floor=$build/bench/desktop/ostrel_floor_window
program=$build/calculator/desktop/Ostrel
for f in "$timer" "$floor" "$program"; do
    [ -x "$f" ] || { echo "missing $f: build ostrel_window_shown_timer, ostrel_floor_window and Ostrel" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export DISPLAY=$display
if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

# A clean copy of the calculator (no settings file, its own single-instance socket) and a
# private home, so that no run finds what an earlier one left.
mkdir -p "$work/ostrel" "$work/home" && mkdir -m 700 "$work/runtime"
cp "$program" "$work/ostrel/"
[ -d "$build/calculator/desktop/skins" ] && cp -r "$build/calculator/desktop/skins" "$work/ostrel/"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
# Without a session bus GTK's accessibility bridge waits for a timeout; no desktop has that wait.
export NO_AT_BRIDGE=1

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
        read -r ms kb cpums < <("$timer" 1000 "${commands[$i]}" 2>/dev/null)
        times[$i]+="$ms "
        rss[$i]+="$kb "
        cpu[$i]+="$cpums "
    done
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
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
