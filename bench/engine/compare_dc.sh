#!/usr/bin/env bash
# Times ostrel-cli against GNU dc on the same sums, side by side in one run, and prints the
# ratios: the sum of 1 .. 1,000,000 and of 1 .. 10,000,000, time (median of the runs) and peak
# memory of each program. The ratio is of processor time (user and system), which a machine
# shared with other work does not stretch; the wall-clock times are printed beside it.
#
# ostrel-cli reads "1", Enter, then "2+3+...N+" without a line break (about 7.9 MB for one
# million); dc reads "1", then "N +" on a line of its own for every other number, then "p".
#
# Usage: bench/engine/compare_dc.sh [path of ostrel-cli]
# RUNS sets the runs of each program on the one-million sum (default 5); SIZES the sums
# (default "1000000 10000000"); sums above one million run each program once, since dc alone
# then takes minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cli=${1:-$root/build/calculator/engine/ostrel-cli}
if [ ! -x "$cli" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$root/build" -j "$(nproc)" --target ostrel-cli
fi
for tool in dc /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "compare_dc.sh needs $tool" >&2; exit 1; }
done
runs=${RUNS:-5}
sizes=${SIZES:-1000000 10000000}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "processor-seconds kilobytes wall-seconds" of one run.
measure() {
    local input=$1
    shift
    /usr/bin/time -f '%U %S %M %e' -o "$work/time" "$@" <"$input" >"$work/out"
    awk '{ printf "%.2f %d %.2f\n", $1 + $2, $3, $4 }' "$work/time"
}

# Median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-10s %8s %10s %10s %9s %9s %9s %9s %9s %9s\n' numbers "input MB" "ostrel s" \
    "dc s" "dc/ostrel" "ostrel MB" "dc MB" "dc/ostrel" "wall ostr" "wall dc"
for n in $sizes; do
    { printf '1\n'; seq 2 "$n" | tr '\n' '+'; } >"$work/keys.txt"
    { echo 1; seq 2 "$n" | sed 's/$/ +/'; echo p; } >"$work/program.dc"
    expected=$((n * (n + 1) / 2))

    # Both must reach the same sum.
    "$cli" --json <"$work/keys.txt" >"$work/state.json"
    # The JSON value is the shortest text that reads back, "5.0000005e+13" for instance.
    value=$(sed -n 's/.*"value": \([^,]*\),.*/\1/p' "$work/state.json")
    grep -q '"count": 1,' "$work/state.json" && awk -v v="$value" -v e="$expected" 'BEGIN { exit !(v + 0 == e + 0) }' ||
        { echo "ostrel-cli gave another result for $n numbers" >&2; exit 1; }
    [ "$(dc <"$work/program.dc")" = "$expected" ] ||
        { echo "dc gave another result for $n numbers" >&2; exit 1; }

    count=$runs
    [ "$n" -le 1000000 ] || count=1
    : >"$work/cli.txt"
    : >"$work/dc.txt"
    # Alternating runs, so that a busy moment of the machine weighs on both.
    for ((i = 0; i < count; i++)); do
        measure "$work/keys.txt" "$cli" >>"$work/cli.txt"
        measure "$work/program.dc" dc >>"$work/dc.txt"
    done
    cliSeconds=$(cut -d' ' -f1 "$work/cli.txt" | median)
    dcSeconds=$(cut -d' ' -f1 "$work/dc.txt" | median)
    cliKb=$(cut -d' ' -f2 "$work/cli.txt" | sort -n | tail -1)
    dcKb=$(cut -d' ' -f2 "$work/dc.txt" | sort -n | tail -1)
    cliWall=$(cut -d' ' -f3 "$work/cli.txt" | median)
    dcWall=$(cut -d' ' -f3 "$work/dc.txt" | median)
    awk -v n="$n" -v bytes="$(wc -c <"$work/keys.txt")" -v cs="$cliSeconds" -v ds="$dcSeconds" \
        -v ck="$cliKb" -v dk="$dcKb" -v cw="$cliWall" -v dw="$dcWall" 'BEGIN {
            printf "%-10d %8.1f %10.2f %10.2f %9.1f %9.1f %9.1f %9.2f %9.2f %9.2f\n", n,
                bytes / 1e6, cs, ds, (cs > 0 ? ds / cs : 0), ck / 1024, dk / 1024, dk / ck, cw, dw
        }'
done
