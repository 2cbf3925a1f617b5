#!/usr/bin/env bash
# Runs the calculator's read-only program folder test against a folder that really refuses
# writes: as root in a private mount namespace, a program folder bind-mounted read-only over
# itself and every other mount read-only, and there as an unprivileged user.
#   run_with_read_only_folder.sh TESTS
# Exit status 77 (a skip for CTest) where no such namespace can be made.
set -euo pipefail
# shellcheck source=../../../../scripts/sandbox/private_namespace.sh
source "$(dirname "$0")/../../../../scripts/sandbox/private_namespace.sh"

case "${1:-}" in
    --inside) shift ;;
    "") echo "usage: $0 TESTS" >&2; exit 64 ;;
    *) sandbox_run_inside "$0" "$1" ;;
esac
root=$1 tests=$2 nobody=65534

mount --bind "$root" "$root"
mkdir -p "$root/bin" "$root/home" "$root/tmp" "$root/Ostrel/skins" "$root/config"
mkdir -m 700 "$root/runtime"
cp "$tests" "$root/bin/"
printf 'Decimals= 7\r\nConfirmQuit= 0\r\n' >"$root/Ostrel/ostrel.ini"
chown -R "$nobody:$nobody" "$root"
# The program folder stays the user's own by its rights: only the mount refuses writes.
mount --bind "$root/Ostrel" "$root/Ostrel"
mount -o remount,bind,ro "$root/Ostrel"
# A configuration folder that refuses writes as well, without the calculator's folder in it.
mount --bind "$root/config" "$root/config"
mount -o remount,bind,ro "$root/config"
sandbox_make_other_mounts_read_only "$root"

cd "$root"
exec setpriv --reuid="$nobody" --regid="$nobody" --clear-groups --inh-caps=-all --no-new-privs \
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen HOME="$root/home" \
    TMPDIR="$root/tmp" XDG_RUNTIME_DIR="$root/runtime" \
    OSTREL_READ_ONLY_PROGRAM_FOLDER="$root/Ostrel" OSTREL_READ_ONLY_CONFIG_FOLDER="$root/config" \
    "$root/bin/$(basename "$tests")"
