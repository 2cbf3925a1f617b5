#!/usr/bin/env bash
# Runs attack tests that need two local users at once, a victim and a hostile second user, where
# a fault cannot reach real files: in a private mount namespace in which every mount except one
# fresh test folder is read-only. The test program itself only prepares folders and starts each
# step of the case as one of the two users (common/tests/sandbox/two_users.h); everything under
# test runs as an unprivileged user.
#   run_as_two_users.sh TESTS [NAME=VALUE...]
# The NAME=VALUE pairs are handed to the tests in their environment (the programs to attack).
# Exit status 77 (a skip for CTest) where no such namespace can be made.
set -euo pipefail
# shellcheck source=private_namespace.sh
source "$(dirname "$0")/private_namespace.sh"

if [ "${1:-}" != --inside ]; then
    [ $# -ge 1 ] || { echo "usage: $0 TESTS [NAME=VALUE...]" >&2; exit 64; }
    sandbox_run_inside "$0" "$@"
fi

shift
root=$1 tests=$2
shift 2

mount --bind "$root" "$root"
sandbox_make_other_mounts_read_only "$root"
touch "$root/probe" && rm "$root/probe"
mkdir -p "$root/bin"
cp "$tests" "$root/bin/"
# The users' folders are reached through the sandbox folder.
chmod 0755 "$root" "$root/bin"
cd "$root"
exec env -i PATH=/usr/bin:/bin LANG=C.UTF-8 OSTREL_SANDBOX_ROOT="$root" \
    OSTREL_VICTIM_UID=65534 OSTREL_ATTACKER_UID=4321 "$@" \
    "$root/bin/$(basename "$tests")"
