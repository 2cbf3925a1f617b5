#!/usr/bin/env bash
# Runs the attack tests of Install and Uninstall where a fault cannot reach real files: as root
# in a private mount namespace in which every mount except one fresh test folder is read-only,
# and there as an unprivileged user, so that permissions apply.
#   run_in_sandbox.sh TESTS INSTALL UNINSTALL [test arguments...]
# Exit status 77 (a skip for CTest) where no such namespace can be made.
set -euo pipefail
# shellcheck source=../../../scripts/sandbox/private_namespace.sh
source "$(dirname "$0")/../../../scripts/sandbox/private_namespace.sh"
nobody=65534

if [ "${1:-}" != --inside ]; then
    [ $# -ge 3 ] || { echo "usage: $0 TESTS INSTALL UNINSTALL [test arguments...]" >&2; exit 64; }
    sandbox_run_inside "$0" "$@"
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

sandbox_make_other_mounts_read_only "$root"
touch "$root/probe" && rm "$root/probe"

mkdir -p "$root/bin" "$root/cases" "$root/install-cases" "$root/trust-cases" "$root/root-cases" \
    "$root/bench"
cp "$tests" "$install" "$uninstall" "$root/bin/"
# The sandbox folder itself stays root's, so that a path root trusts can lie in it (root-cases);
# everything in it is the user's.
chown -R "$nobody:$nobody" "$root"/*
chown root:root "$root" "$root/root-cases"
chmod 0755 "$root" "$root/root-cases"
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
# Folders of another user (4321) the user must not install into: an empty folder made in a
# sticky shared folder, and a team folder the user may write in through the team's group (4322).
mkdir -p "$root/prepared/shared/Ostrel" "$root/prepared/shared/mine" "$root/prepared/team"
chmod 1777 "$root/prepared/shared"
chown root:root "$root/prepared/shared"
chown 4321:4321 "$root/prepared/shared/Ostrel"
chown "$nobody:$nobody" "$root/prepared/shared/mine"
chmod 0777 "$root/prepared/shared/Ostrel"
chown root:4322 "$root/prepared/team"
chmod 2775 "$root/prepared/team"
cd "$root"
environment=(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen
    OSTREL_SANDBOX_ROOT="$root"
    OSTREL_INSTALL_PROGRAM="$root/bin/$(basename "$install")"
    OSTREL_UNINSTALL_PROGRAM="$root/bin/$(basename "$uninstall")")
status=0
setpriv --reuid="$nobody" --regid="$nobody" --groups=4322 --inh-caps=-all --no-new-privs \
    "${environment[@]}" "$root/bin/$(basename "$tests")" "$@" || status=$?
# The cases of the programs run by root with another user's folders, run as root (still in the
# namespace where nothing but the sandbox folder can be written).
if [ "$(basename "$tests")" = ostrel_attack_tests ]; then
    "${environment[@]}" "$root/bin/$(basename "$tests")" "$@" --gtest_filter='RootAttack*' ||
        status=$?
fi
exit "$status"
