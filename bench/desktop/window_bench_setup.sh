# Shared steps of the desktop benchmarks that time a program until its first window is mapped;
# sourced, not run. Sets build and work (a private folder removed on exit), and offers:
#   bench_require FILE...      stop with a message unless every FILE is an executable
#   bench_start_display NAME   use the X server on NAME, starting an Xvfb there when none answers
#   bench_private_calculator   a clean copy of the calculator in $work/ostrel and a private home
#   bench_measure COMMAND      print "ms kb cpums": time to the window, resident memory, CPU time
#   median                     the median of the numbers on standard input
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
timer=$build/bench/desktop/ostrel_window_shown_timer
program=$build/calculator/desktop/Ostrel

bench_require() {
    local f
    for f in "$@"; do
        [ -x "$f" ] || { echo "missing $f: build the $(basename "$f") target" >&2; exit 1; }
    done
}

work=$(mktemp -d)
xvfb_pid=
bench_cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap bench_cleanup EXIT

bench_start_display() {
    export DISPLAY=$1
    if ! xdpyinfo >/dev/null 2>&1; then
        Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    fi
}

# No settings file and its own single-instance socket, so that no run finds what an earlier one
# left.
bench_private_calculator() {
    mkdir -p "$work/ostrel" "$work/home" && mkdir -m 700 "$work/runtime"
    cp "$program" "$work/ostrel/"
    if [ -d "$build/calculator/desktop/skins" ]; then
        cp -r "$build/calculator/desktop/skins" "$work/ostrel/"
    fi
    export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
    # Without a session bus GTK's accessibility bridge waits for a timeout; no desktop has that
    # wait.
    export NO_AT_BRIDGE=1
}

bench_measure() {
    "$timer" 1000 "$1" 2>/dev/null
}

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
