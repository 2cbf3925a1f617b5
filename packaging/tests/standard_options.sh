#!/usr/bin/env bash
# --help and --version of every program of the suite, with and without a display, and the one
# line a window program gives instead of aborting when there is no display at all.
# Usage: standard_options.sh VERSION Ostrel ostrel-cli Install Uninstall Vantu_1 vantu-sim
set -uo pipefail
version=$1
declare -A path=([Ostrel]=$2 [ostrel-cli]=$3 [Install]=$4 [Uninstall]=$5 [Vantu_1]=$6 [vantu-sim]=$7)
window_programs=(Ostrel Install Uninstall Vantu_1)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing of the user running the tests is read or written; a calculator already running for
# that user is not found.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$work"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The environment of a case: no display at all, an X display that does not exist (the options
# must not try to reach it), or Qt's offscreen platform.
run_in() {
    local display=$1
    shift
    case $display in
    none) env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" ;;
    absent-x) env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:1999 "$@" ;;
    offscreen) env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$@" ;;
    esac
}

# program | display | arguments | exit status | standard output (extended regex, whole) |
# standard error (whole)
cases=()
for program in "${!path[@]}"; do
    escaped=${program//./\\.}
    for display in none absent-x; do
        cases+=("$program|$display|--help|0|usage: $escaped .*Options:.*  --version  +the program's name and version.*|")
        cases+=("$program|$display|--version|0|$escaped ${version//./\\.}|")
    done
done
for program in "${window_programs[@]}"; do
    cases+=("$program|none||1||$program: no display to show the windows on \\(DISPLAY and WAYLAND_DISPLAY are not set\\)")
done
cases+=(
    # The options are answered wherever they stand among the others...
    "Install|none|--silent --help|0|usage: Install .*|"
    "ostrel-cli|none|--decimals 2 --version|0|ostrel-cli ${version//./\\.}|"
    # ...but Uninstall reads only its first argument: the rest is the list file's path, and a
    # second stage without a display says so rather than opening nothing.
    "Uninstall|none|$work/no such folder/--help|1||Uninstall: no display .*"
    "ostrel-cli|none|--versions|2||ostrel-cli: unknown option --versions.*"
)

for row in "${cases[@]}"; do
    IFS='|' read -r program display arguments status out err <<<"$row"
    read -r -a argv <<<"$arguments"
    [[ $program == Uninstall && $arguments == "$work"* ]] && argv=("$arguments")
    run_in "$display" timeout 20 "${path[$program]}" "${argv[@]}" </dev/null >"$work/out" 2>"$work/err"
    got=$?
    label="$program $arguments ($display)"
    [ "$got" = "$status" ] || fail "$label: exit status $got, not $status"
    out_text=$(tr '\n' ' ' <"$work/out")
    err_text=$(cat "$work/err")
    [[ "${out_text% }" =~ ^${out}$ ]] || fail "$label: standard output \"$out_text\""
    [[ "$err_text" =~ ^${err}$ ]] || fail "$label: standard error \"$err_text\""
    if [[ $err == *"no display"* ]] && [ "$(wc -l <"$work/err")" != 1 ]; then
        fail "$label: standard error is not one line"
    fi
done

# Qt's offscreen platform is a display: the window programs start and keep running on it.
for program in Ostrel Vantu_1; do
    run_in offscreen "${path[$program]}" </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    sleep 2
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        wait "$pid" 2>/dev/null
    else
        wait "$pid"
        fail "$program (offscreen): ended with status $? ($(head -c 300 "$work/err"))"
    fi
done

echo "$((${#cases[@]} + 2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
