#!/usr/bin/env bash
# Start-up of the calculator against a bare Qt window that shows one line of text (and, when
# installed, three desktop calculators): the time from starting the program to its first
# window being mapped on an X server, the CPU time all its threads used until then, and its
# resident memory a second later. Measured side by side on four desktops: with and without a
# session bus (D-Bus), and with and without a tray (trayer docked on the display). Runs are
# interleaved, so that the machine's load falls on all alike; the median and the best run are
# reported, and the calculator's median as a multiple of the bare window's.
#
#   bench/desktop/startup_bench.sh [runs]
#
# Environment: BUILD_DIR (default build). Needs Xvfb, dbus-daemon and trayer; galculator, grpn
# and qalculate-gtk are measured on the first desktop when installed.
set -euo pipefail
# shellcheck source=window_bench_setup.sh
source "$(dirname "$0")/window_bench_setup.sh"
runs=${1:-15}
floor=$build/bench/desktop/ostrel_floor_window
bench_require "$timer" "$floor" "$program"
for tool in Xvfb dbus-daemon trayer xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "startup_bench.sh needs $tool" >&2; exit 1; }
done
bench_private_calculator

# Two private X servers, one of them with a tray, and one private session bus.
pids=()
stop_all() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    bench_cleanup
}
trap stop_all EXIT
start_xvfb() {
    local file=$work/display.$1
    exec 3>"$file"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
    echo ":$(head -1 "$file")"
}
plain_display=$(start_xvfb plain)
tray_display=$(start_xvfb tray)
DISPLAY=$tray_display trayer --edge bottom --align right --widthtype request >/dev/null 2>&1 &
pids+=($!)
bus_address=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=2 2>"$work/bus.pid" | head -1)
pids+=("$(cat "$work/bus.pid")")
sleep 0.5

desktops=("no bus, no tray" "bus, no tray" "no bus, tray" "bus, tray")
# measure DESKTOP COMMAND: "ms kb cpums" of one start on that desktop.
measure_on() {
    local display=$plain_display bus=
    case $1 in *", tray") display=$tray_display ;; esac
    case $1 in "bus"*) bus=$bus_address ;; esac
    if [ -n "$bus" ]; then
        DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus bench_measure "$2"
    else
        (unset DBUS_SESSION_BUS_ADDRESS; DISPLAY=$display bench_measure "$2")
    fi
}

names=()
commands=()
where=()
for d in "${desktops[@]}"; do
    names+=("Qt floor" "Ostrel")
    commands+=("$floor" "$work/ostrel/Ostrel")
    where+=("$d" "$d")
done
for other in galculator grpn qalculate-gtk; do
    if command -v "$other" >/dev/null; then
        names+=("$other")
        commands+=("$(command -v "$other")")
        where+=("${desktops[0]}")
    fi
done

declare -A times rss cpu
for ((run = 0; run < runs; run++)); do
    for i in "${!names[@]}"; do
        read -r ms kb cpums < <(measure_on "${where[$i]}" "${commands[$i]}")
        times[$i]+="$ms "
        rss[$i]+="$kb "
        cpu[$i]+="$cpums "
    done
done

best() { tr ' ' '\n' | sed '/^$/d' | sort -n | head -1; }

printf '%-16s %-14s %10s %9s %8s %10s %8s %8s\n' "desktop" "program" "median ms" "best ms" \
    "x floor" "CPU ms" "x floor" "RSS MB"
for i in "${!names[@]}"; do
    # The floor of the same desktop.
    for f in "${!names[@]}"; do
        [ "${names[$f]}" = "Qt floor" ] && [ "${where[$f]}" = "${where[$i]}" ] && break
    done
    floor_median=$(echo "${times[$f]}" | median)
    floor_cpu=$(echo "${cpu[$f]}" | median)
    m=$(echo "${times[$i]}" | median)
    b=$(echo "${times[$i]}" | best)
    c=$(echo "${cpu[$i]}" | median)
    r=$(echo "${rss[$i]}" | median)
    awk -v d="${where[$i]}" -v n="${names[$i]}" -v m="$m" -v b="$b" -v f="$floor_median" \
        -v c="$c" -v fc="$floor_cpu" -v r="$r" 'BEGIN {
            printf "%-16s %-14s %10.1f %9.1f %8.2f %10.1f %8.2f %8.1f\n", d, n, m, b, m / f, c,
                c / fc, r / 1024 }'
done
echo "($runs runs each, $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg))"
