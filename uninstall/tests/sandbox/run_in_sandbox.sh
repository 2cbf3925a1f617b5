#!/usr/bin/env bash
# Runs the attack tests of Install and Uninstall where a fault cannot reach real files: as root
# in a private mount namespace in which every mount except one fresh test folder is read-only,
# and there as an unprivileged user, so that permissions apply.
#   run_in_sandbox.sh TESTS INSTALL UNINSTALL [test arguments...]
# Exit status 77 (a skip for CTest) where no such namespace can be made.
set -euo pipefail

skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}
nobody=65534

if [ "${1:-}" != --inside ]; then
    [ $# -ge 3 ] || { echo "usage: $0 TESTS INSTALL UNINSTALL [test arguments...]" >&2; exit 64; }
    [ "$(id -u)" = 0 ] || skip "the attack tests need root to make a private mount namespace" \
        "(unshare -m) with every other mount read-only; run them as root, as CI does"
    for tool in unshare setpriv mount; do
        command -v "$tool" >/dev/null || skip "$tool is missing (util-linux)"
    done
    unshare -m --propagation private true 2>/dev/null ||
        skip "unshare -m is not permitted here (no CAP_SYS_ADMIN, e.g. in an unprivileged container)"
    root=$(mktemp -d /tmp/ostrel-sandbox.XXXXXX)
    # The namespace and its mounts end with the inner shell; only then is the folder removed.
    trap 'rm -rf --one-file-system "$root"' EXIT
    status=0
    unshare -m --propagation private "$0" --inside "$root" "$@" || status=$?
    exit "$status"
fi

shift
root=$1 tests=$2 install=$3 uninstall=$4
shift 4

mount --bind "$root" "$root"

# Mounts inside installation folders the tests make: a file system of its own, and a bind
# mount of a folder on the same file system.
mkdir -p "$root/prepared/tmpfs/Ostrel/data" "$root/prepared/bind/Ostrel/data" \
    "$root/prepared/bind-source"
mount -t tmpfs -o size=1m ostrel-sandbox "$root/prepared/tmpfs/Ostrel/data"
echo "a file on another file system" >"$root/prepared/tmpfs/Ostrel/data/keep"
echo "a file behind a bind mount" >"$root/prepared/bind-source/keep"
mount --bind "$root/prepared/bind-source" "$root/prepared/bind/Ostrel/data"

# Every other mount read-only; one that cannot be made so stops the run.
mapfile -t points < <(awk '{ print $5 }' /proc/self/mountinfo)
for point in "${points[@]}"; do
    point=${point//\\040/ }
    case "$point" in "$root" | "$root"/*) continue ;; esac
    [ -d "$point" ] || [ -f "$point" ] || continue
    mount -o remount,bind,ro "$point" 2>/dev/null ||
        findmnt -rno OPTIONS --mountpoint "$point" | grep -qE '(^|,)ro(,|$)' ||
        skip "cannot make $point read-only in the private namespace"
done
probe="/ostrel-sandbox-probe.$$"
if touch "$probe" 2>/dev/null; then
    rm -f "$probe"
    skip "/ is still writable in the private namespace"
fi
touch "$root/probe" && rm "$root/probe"

mkdir -p "$root/bin"
cp "$tests" "$install" "$uninstall" "$root/bin/"
chown -R "$nobody:$nobody" "$root"
# A folder of root's inside an installation folder: the user can neither empty nor remove it.
mkdir -p "$root/prepared/root/Ostrel/locked"
echo "root's file" >"$root/prepared/root/Ostrel/locked/keep"
chown "$nobody:$nobody" "$root/prepared/root" "$root/prepared/root/Ostrel"
# Temporary folders that must not hold the removal's temporary copy: one on a file system
# mounted noexec, and one that another user owns and everyone may write in.
mkdir -p "$root/prepared/noexec" "$root/prepared/foreign-run"
mount -t tmpfs -o "size=32m,noexec,mode=0700,uid=$nobody,gid=$nobody" ostrel-noexec \
    "$root/prepared/noexec"
chown 4321:4321 "$root/prepared/foreign-run"
chmod 0777 "$root/prepared/foreign-run"
cd "$root"
exec setpriv --reuid="$nobody" --regid="$nobody" --clear-groups --inh-caps=-all --no-new-privs \
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    OSTREL_SANDBOX_ROOT="$root" \
    OSTREL_INSTALL_PROGRAM="$root/bin/$(basename "$install")" \
    OSTREL_UNINSTALL_PROGRAM="$root/bin/$(basename "$uninstall")" \
    "$root/bin/$(basename "$tests")" "$@"
