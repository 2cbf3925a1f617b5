#!/usr/bin/env bash
# Measures the processor time Vantu_1 uses while a game runs: starts the program under Xvfb,
# confirms a nickname, starts a game and reads the process's CPU time over 10 seconds.
#   Vantu_1/bench/measure_game_cpu.sh build/Vantu_1/Vantu_1 [display number]
# A game without a catch lasts 12 seconds (300 steps of 40 ms), so the 10 seconds fall inside it.
set -euo pipefail
program=$(realpath "${1:?usage: measure_game_cpu.sh PATH_TO_Vantu_1 [DISPLAY_NUMBER]}")
display=":${2:-13}"
work=$(mktemp -d)
cleanup() {
    [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A private copy, so the profile it writes lands in the temporary folder.
cp "$program" "$work/Vantu_1"
if ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
fi
export DISPLAY=$display
"$work/Vantu_1" >/dev/null 2>&1 &
game_pid=$!
sleep 1.5
xdotool type --delay 20 "bench"
xdotool key Return   # confirm the nickname
sleep 0.5
xdotool key Return   # play
# A short push: the mobile then drifts slowly to the right for the rest of the game, so every
# step moves it and repaints the field.
xdotool keydown space
sleep 0.1
xdotool keyup space
sleep 0.2

ticks=$(getconf CLK_TCK)
cpu_time() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
before=$(cpu_time)
start=$(date +%s.%N)
sleep 10
after=$(cpu_time)
end=$(date +%s.%N)
awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v t="$ticks" 'BEGIN {
    cpu = (a - b) / t; wall = e - s;
    printf "Vantu_1 during a game: %.2f s of CPU in %.2f s = %.2f%% of one core\n", cpu, wall, 100 * cpu / wall
}'
