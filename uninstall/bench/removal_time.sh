#!/usr/bin/env bash
# Times the real removal program against rm -rf, in the sandbox of the attack tests (a private
# mount namespace where only a scratch folder can be written, run as an unprivileged user):
#   uninstall/bench/removal_time.sh BUILD_DIR
# Prints, for each tree, the seconds Uninstall --silent took (without its fixed wait of about
# 2 s for the first stage to end) and the seconds rm -rf takes for the same tree.
set -euo pipefail

if [ "${OSTREL_SANDBOX_ROOT:-}" = "" ]; then
    build=${1:?usage: $0 BUILD_DIR}
    here=$(cd "$(dirname "$0")" && pwd)
    exec "$here/../tests/sandbox/run_in_sandbox.sh" "$here/removal_time.sh" \
        "$build/Install/wizard/Install" "$build/uninstall/Uninstall"
fi

work=$OSTREL_SANDBOX_ROOT/bench
mkdir -p "$work/run" "$work/home"
chmod 0700 "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run TMPDIR=$work/run
uninstall=$OSTREL_UNINSTALL_PROGRAM
folder=$work/Ostrel

now() { date +%s.%N; }
seconds() { echo "$2 - $1" | bc; }

# An installation folder with the removal program and a list naming the items on stdin.
make_installation() {
    rm -rf "$folder"
    mkdir -p "$folder"
    cp "$uninstall" "$folder/Uninstall"
    {
        printf 'Ostrel\r\n%s\r\n\r\n\r\n\r\n' "$folder"
        printf 'folder install .\r\nfile install Uninstall\r\n'
        sed 's/$/\r/'
    } >"$folder/uninstall.dat"
}

# Seconds of Uninstall --silent, less the fixed wait that an empty installation also takes.
time_removal() {
    local start end status=0
    start=$(now)
    "$folder/Uninstall" --silent >"$work/log" 2>&1 || status=$?
    end=$(now)
    echo "$(seconds "$start" "$end") $status $(tail -n 1 "$work/log")"
}

time_rm() {
    local start end
    start=$(now)
    rm -rf "$1"
    end=$(now)
    printf '%.2f' "$(seconds "$start" "$end")"
}

make_installation </dev/null
read -r base _ _ < <(time_removal)
printf 'fixed wait and start-up (empty installation): %.2f s\n' "$base"

report() {
    local label=$1 result=$2 rmtime=$3
    read -r taken status line <<<"$result"
    printf '%-58s Uninstall %6.2f s (exit %s)   rm -rf %s s\n' "$label" \
        "$(echo "$taken - $base" | bc)" "$status" "$rmtime"
    echo "    last line: $line"
}

# 16,000 subfolders the user added to the installation folder: kept, never entered.
make_installation </dev/null
mkdir "$folder/mine"
(cd "$folder/mine" && seq -w 1 16000 | xargs mkdir)
result=$(time_removal)
mkdir "$work/copy" && (cd "$work/copy" && seq -w 1 16000 | xargs mkdir)
report "16,000 subfolders added by the user (kept)" "$result" "$(time_rm "$work/copy")"

# As many recorded subfolders as a list of 64 KiB holds, with short names: removed.
count=3000
seq -w 1 "$count" | sed 's/^/folder install /' | make_installation
(cd "$folder" && seq -w 1 "$count" | xargs mkdir)
mkdir "$work/copy" && (cd "$work/copy" && seq -w 1 "$count" | xargs mkdir)
report "$count recorded subfolders (removed)" "$(time_removal)" "$(time_rm "$work/copy")"

# The deepest chain of recorded folders that a list of 64 KiB holds: removed.
depth=0 path=d size=0
: >"$work/chain"
while :; do
    line="folder install $path"
    size=$((size + ${#line} + 2))
    [ $size -lt 64000 ] || break
    echo "$line" >>"$work/chain"
    depth=$((depth + 1))
    path=$path/d
done
make_installation <"$work/chain"
chain=$(printf 'd/%.0s' $(seq 1 "$depth"))
(cd "$folder" && mkdir -p "$chain")
mkdir -p "$work/copy/$chain"
result=$(time_removal)
report "a chain of $depth recorded folders (removed)" "$result" "$(time_rm "$work/copy")"
if [ -e "$folder" ]; then echo "    the chain was not removed"; fi

# A chain 30,000 deep that the user added, with one recorded file at its bottom.
bottom=$(printf 'a/%.0s' $(seq 1 30000))f
echo "file install $bottom" | make_installation
python3 -c 'import os, sys
os.chdir(sys.argv[1])
for _ in range(30000):
    os.mkdir("a")
    os.chdir("a")
open("f", "w").close()' "$folder"
result=$(time_removal)
report "a chain 30,000 deep added by the user, recorded file at its bottom" "$result" \
    "$(time_rm "$folder")"
