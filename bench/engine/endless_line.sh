#!/usr/bin/env bash
# Peak memory and time of ostrel-cli reading one decimal entry that never ends (digits without
# Enter), printed as the screen and as JSON. The input line is kept whole, so memory follows
# the input; the ratio column is the peak over the input's size. The sizes include one just
# past a power of two, where the line's storage has just doubled.
#
# Usage: bench/engine/endless_line.sh [path of ostrel-cli]
# SIZES sets the input sizes in bytes (default "100000000 67108865").
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cli=${1:-$root/build/calculator/engine/ostrel-cli}
[ -x "$cli" ] || cmake --build "$root/build" -j "$(nproc)" --target ostrel-cli
command -v /usr/bin/time >/dev/null || { echo "endless_line.sh needs /usr/bin/time" >&2; exit 1; }
sizes=${SIZES:-100000000 67108865}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-8s %10s %10s %8s %8s %12s\n' output "input MB" "peak MB" "peak/in" seconds "printed B"
for size in $sizes; do
    head -c "$size" /dev/zero | tr '\0' '7' >"$work/digits.txt"
    for output in screen json; do
        flag=()
        [ "$output" = screen ] || flag=(--json)
        /usr/bin/time -f '%M %e' -o "$work/time" "$cli" "${flag[@]}" <"$work/digits.txt" >"$work/out"
        read -r kb seconds <"$work/time"
        awk -v o="$output" -v s="$size" -v kb="$kb" -v t="$seconds" -v b="$(wc -c <"$work/out")" \
            'BEGIN { printf "%-8s %10.1f %10.1f %8.2f %8.2f %12d\n", o, s / 1e6, kb * 1024 / 1e6,
                     kb * 1024 / s, t, b }'
    done
done
