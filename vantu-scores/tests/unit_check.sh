#!/usr/bin/env bash
# The systemd unit, checked offline as these machines run no systemd: `systemd-analyze verify`
# must say nothing, and `systemd-analyze security --offline=true` must rate its exposure 2.0 or
# less. The unit names the installed program; the check points it at the built one.
set -euo pipefail
unit=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|^ExecStart=/usr/bin/vantu-scores|ExecStart=$program|" "$unit" >"$work/vantu-scores.service"
if ! output=$(systemd-analyze verify --man=no "$work/vantu-scores.service" 2>&1) || [ -n "$output" ]; then
    echo "systemd-analyze verify is not clean:"
    echo "$output"
    exit 1
fi
security=$(systemd-analyze security --offline=true --no-pager "$work/vantu-scores.service" 2>&1)
level=$(sed -nE 's/.*Overall exposure level for vantu-scores.service: ([0-9.]+).*/\1/p' <<<"$security")
echo "exposure level: ${level:-unknown}"
if [ -z "$level" ] || ! awk -v l="$level" 'BEGIN { exit !(l <= 2.0) }'; then
    echo "$security"
    exit 1
fi
