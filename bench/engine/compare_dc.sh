#!/usr/bin/env bash
# Times ostrel-cli on a 1,000,000-key script against GNU dc on the equivalent program, side by
# side in one hyperfine run. Usage: bench/engine/compare_dc.sh [path of ostrel-cli]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cli=${1:-$root/build/calculator/engine/ostrel-cli}
if [ ! -x "$cli" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$root/build" -j "$(nproc)" --target ostrel-cli
fi
for tool in dc hyperfine; do
    command -v "$tool" >/dev/null || { echo "compare_dc.sh needs $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One round: 12 Enter 34 + 5 * 2 / and drop, 11 keys; the stack is empty after each round.
# dc does the same: push 12 and 34, add, multiply by 5, divide by 2, pop into a register.
# The last round keeps its result and Enter twice duplicates it (three items): 1,000,000
# keys in all.
rounds=90908
{
    for ((i = 0; i < rounds; i++)); do printf '12\n34+5*2/d'; done
    printf '12\n34+5*2/\n\n'
} >"$work/keys.txt"
{
    echo 15k
    for ((i = 0; i < rounds; i++)); do printf '12 34+5*2/sx\n'; done
    echo "12 34+5*2/dd f"
} >"$work/program.dc"

keys=$(wc -c <"$work/keys.txt")
echo "ostrel-cli script: $keys keys; dc program: $(wc -c <"$work/program.dc") bytes"
# Both must finish with the same stack: 115 three times.
state=$("$cli" --json <"$work/keys.txt")
grep -q '"count": 3,' <<<"$state" && grep -q '"value": 115, ' <<<"$state" ||
    { echo "ostrel-cli gave another result" >&2; exit 1; }
# dc writes 115.000000000000000 with its 15 places.
[ "$(dc "$work/program.dc" | grep -c '^115\.0*$')" = 3 ] || { echo "dc gave another result" >&2; exit 1; }

hyperfine --warmup 1 --runs "${RUNS:-10}" --export-markdown "$work/result.md" \
    -n ostrel-cli "$cli <$work/keys.txt" \
    -n dc "dc $work/program.dc"
cat "$work/result.md"
