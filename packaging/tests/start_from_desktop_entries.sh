#!/usr/bin/env bash
# Starts each installed program from the Exec= line of its installed desktop entry, as a desktop
# does, on the display of scripts/atspi/run-session.sh, and waits for its window to appear. The
# calculator is then ended as a session ends it, and must have kept its settings in the user's
# folder, not beside the program.
# Usage: run-session.sh start_from_desktop_entries.sh DESKTOP_ENTRY...
set -uo pipefail
failures=0
for entry in "$@"; do
    name=$(basename "$entry" .desktop)
    # The command without its field codes (%f, %u, ...), which a start from a menu leaves out.
    command=$(sed -n 's/^Exec=//p' "$entry" | head -n 1 | sed 's/ *%[a-zA-Z]//g')
    read -r -a argv <<<"$command"
    program=$(command -v "${argv[0]}") || {
        echo "FAIL: $name: ${argv[0]} is not on the PATH"
        failures=$((failures + 1))
        continue
    }
    "${argv[@]}" >"$ATSPI_TEST_WORK/$name.log" 2>&1 &
    pid=$!
    window=
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -n "$window" ]; then
        echo "$name: window \"$(xdotool getwindowname "$window")\" of $program"
    else
        echo "FAIL: $name: no window from $command"
        sed 's/^/    /' "$ATSPI_TEST_WORK/$name.log"
        failures=$((failures + 1))
    fi
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ "$name" = org.ostrel.Ostrel ] && [ ! -s "$XDG_CONFIG_HOME/Ostrel/ostrel.ini" ]; then
        echo "FAIL: $name: the settings are not in $XDG_CONFIG_HOME/Ostrel"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
