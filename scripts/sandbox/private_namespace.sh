# Sourced by the tests that must run where a fault cannot reach real files: as root in a private
# mount namespace in which every mount except one fresh test folder is read-only.
# Exit status 77 (a skip for CTest) where no such namespace can be made.

sandbox_skip() {
    echo "SKIPPED: $*" >&2
    exit 77
}

# Outside the namespace: runs SCRIPT again as `SCRIPT --inside ROOT ARGUMENTS...` in a private
# mount namespace, ROOT being a fresh folder that is removed afterwards, and exits with its status.
#   sandbox_run_inside SCRIPT ARGUMENTS...
sandbox_run_inside() {
    local script=$1
    shift
    [ "$(id -u)" = 0 ] || sandbox_skip "this test needs root to make a private mount namespace" \
        "(unshare -m) with every other mount read-only; run it as root, as CI does"
    local tool
    for tool in unshare setpriv mount; do
        command -v "$tool" >/dev/null || sandbox_skip "$tool is missing (util-linux)"
    done
    unshare -m --propagation private true 2>/dev/null ||
        sandbox_skip "unshare -m is not permitted here (no CAP_SYS_ADMIN, e.g. in an unprivileged container)"
    sandbox_root=$(mktemp -d /tmp/ostrel-sandbox.XXXXXX)
    # The namespace and its mounts end with the inner shell; only then is the folder removed.
    trap 'rm -rf --one-file-system "$sandbox_root"' EXIT
    local status=0
    unshare -m --propagation private "$script" --inside "$sandbox_root" "$@" || status=$?
    exit "$status"
}

# Inside the namespace: every mount except ROOT and those under it read-only; one that cannot be
# made so stops the run.
#   sandbox_make_other_mounts_read_only ROOT
sandbox_make_other_mounts_read_only() {
    local root=$1 point points
    mapfile -t points < <(awk '{ print $5 }' /proc/self/mountinfo)
    for point in "${points[@]}"; do
        point=${point//\\040/ }
        case "$point" in "$root" | "$root"/*) continue ;; esac
        [ -d "$point" ] || [ -f "$point" ] || continue
        mount -o remount,bind,ro "$point" 2>/dev/null ||
            findmnt -rno OPTIONS --mountpoint "$point" | grep -qE '(^|,)ro(,|$)' ||
            sandbox_skip "cannot make $point read-only in the private namespace"
    done
    local probe="/ostrel-sandbox-probe.$$"
    if touch "$probe" 2>/dev/null; then
        rm -f "$probe"
        sandbox_skip "/ is still writable in the private namespace"
    fi
}
