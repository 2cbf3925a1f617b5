#!/usr/bin/env bash
# Prints what the Orca screen reader says while keys are typed into a program: a check by ear,
# without speakers, for changes to what the programs tell assistive technologies. Needs the
# Debian package orca (not needed by the tests). Runs in a session of its own.
# Usage: orca-speech.sh path/to/program [xdotool key names...]
# Example: orca-speech.sh build/calculator/desktop/Ostrel 1 2 Return 3 plus
# Under openbox: ATSPI_WINDOW_MANAGER=openbox orca-speech.sh ...
set -euo pipefail
if [ -z "${ATSPI_TEST_WORK:-}" ]; then
    exec "$(dirname "$0")/run-session.sh" "$0" "$@"
fi
command -v orca >/dev/null || { echo "orca is not installed" >&2; exit 1; }
program=$1
shift
work=$ATSPI_TEST_WORK
# A copy in a folder of its own, so that the program's files stay there.
cp "$program" "$work/"
mkdir -p "$work/skins"
orca --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
orca_pid=$!
for _ in $(seq 150); do
    grep -a -q "SPEECH OUTPUT" "$work/orca.log" 2>/dev/null && break
    sleep 0.2
done
"$work/$(basename "$program")" >"$work/program.out" 2>&1 &
program_pid=$!
sleep 4
for key in "$@"; do
    xdotool key "$key"
    sleep 0.5
done
sleep 2
kill "$program_pid" "$orca_pid" 2>/dev/null || true
wait 2>/dev/null || true
# Orca logs each utterance as SPEECH OUTPUT: 'text' followed by its voice.
grep -a "SPEECH OUTPUT" "$work/orca.log" | sed -e "s/^.*SPEECH OUTPUT: '//" -e "s/'\s*{.*$//"
