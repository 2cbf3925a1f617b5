#!/usr/bin/env bash
# Start-up of the calculator and the game beside the files a careless user leaves: a named pipe
# in place of the settings or profile file, and settings or profile files of hundreds of
# megabytes. Each program must show its window about as fast as with no file at all, with its
# memory bounded. Prints the time to the first window, the CPU time and the resident memory.
#
#   bench/desktop/bad_files_bench.sh
#
# Environment: BUILD_DIR (default build). An Xvfb of its own is started on a free display.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
timer=$build/bench/desktop/ostrel_window_shown_timer
ostrel=$build/calculator/desktop/Ostrel
vantu=$build/Vantu_1/Vantu_1
if ! [ -x "$timer" ] || ! [ -x "$ostrel" ] || ! [ -x "$vantu" ]; then
    echo "build ostrel_window_shown_timer, Ostrel and Vantu_1 first" >&2
    exit 1
fi

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

mkdir -p "$work/home" && mkdir -m 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
export NO_AT_BRIDGE=1

# A fresh folder for each case with the program and, when given, the file beside it.
prepare() {  # program file-name kind(none|pipe|MB)
    local folder="$work/case"
    rm -rf "$folder" && mkdir -p "$folder"
    cp "$1" "$folder/"
    [ "$(basename "$1")" = Vantu_1 ] && cp "$root/Vantu_1/vantu_server.ini" "$folder/"
    case "$3" in
        none) ;;
        pipe) mkfifo "$folder/$2" ;;
        *)  # a few real lines, then megabytes of one long line
            printf '%s\r\n' "$4" >"$folder/$2"
            head -c "$(($3 * 1024 * 1024))" /dev/zero | tr '\0' 'x' >>"$folder/$2" ;;
    esac
    echo "$folder/$(basename "$1")"
}

printf '%-34s %10s %8s %8s\n' case "window ms" "CPU ms" "RSS MB"
run() {  # label program file kind first-line
    local program
    program=$(prepare "$2" "$3" "$4" "${5:-}")
    read -r ms kb cpums < <(timeout 60 "$timer" 1000 "$program" 2>/dev/null || echo "timeout - -")
    awk -v n="$1" -v m="$ms" -v c="$cpums" -v r="$kb" \
        'BEGIN { if (m == "timeout") printf "%-34s %10s\n", n, "no window in 60 s"; else printf "%-34s %10.0f %8.0f %8.1f\n", n, m, c, r / 1024 }'
}

run "Ostrel, no settings file" "$ostrel" ostrel.ini none
run "Ostrel, ostrel.ini is a pipe" "$ostrel" ostrel.ini pipe
run "Ostrel, 100 MB ostrel.ini" "$ostrel" ostrel.ini 100 "Decimals= 3"
run "Vantu_1, no profile" "$vantu" tovabasics.ini none
run "Vantu_1, tovabasics.ini is a pipe" "$vantu" tovabasics.ini pipe
run "Vantu_1, 100 MB tovabasics.ini" "$vantu" tovabasics.ini 100 "Pseudo=abc"
run "Vantu_1, 291 MB tovabasics.ini" "$vantu" tovabasics.ini 291 "Pseudo=abc"
echo "($(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg))"
