#!/usr/bin/env bash
# The Debian packages end to end, on this machine, as root: build them, check them with lintian,
# install them with apt-get (dependencies from their own Depends), use every program as
# installed, then purge them and check that they leave nothing behind under /usr and /etc. A
# failed run purges them all the same. With OSTREL_DEBS=FOLDER it tests the packages already built
# there instead of building them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
packages=(ostrel vantu1 vantu-scores)
work=$(mktemp -d)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
purge() {
    local installed=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' && installed+=("$p")
    done
    if ((${#installed[@]})); then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${installed[@]}" >/dev/null
    fi
}
trap 'purge; rm -rf "$work"' EXIT

# Files and folders under /usr and /etc, to tell afterwards what stayed.
snapshot() { find /usr /etc -xdev 2>/dev/null | sort; }

for p in "${packages[@]}"; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
        echo "$p is installed already: this test installs and purges it itself" >&2
        exit 1
    fi
done

start=$SECONDS
debs=${OSTREL_DEBS:-$("$root/scripts/package.sh")}
echo "Packages built in $((SECONDS - start)) s:"
for deb in "$debs"/*.deb; do
    echo "  $(basename "$deb"): $(stat -c %s "$deb") bytes, $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
done

start=$SECONDS
lintian --fail-on error,warning --tag-display-limit 0 "$debs"/*.deb >"$work/lintian" 2>"$work/lintian.notes" ||
    fail "lintian: $(cat "$work/lintian")"
echo "lintian in $((SECONDS - start)) s: $(grep -c . "$work/lintian" || true) remarks"
sed 's/^/  /' "$work/lintian"

snapshot >"$work/before"
start=$SECONDS
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$debs"/*.deb >"$work/apt" 2>&1 || {
    cat "$work/apt"
    exit 1
}
echo "Installed in $((SECONDS - start)) s"
dpkg -L "${packages[@]}" | sort -u >"$work/owned"

# The programs as installed, from the PATH of a user's session (which has /usr/games).
export PATH=$PATH:/usr/games
[ "$(command -v ostrel-cli)" = /usr/bin/ostrel-cli ] || fail "ostrel-cli is not /usr/bin/ostrel-cli"
out=$(ostrel-cli --decimals 0 '2<Enter>3+')
grep -q '^ *5$' <<<"$out" || fail "ostrel-cli printed: $out"
out=$(printf 'R\nS\n' | vantu-sim --seed 3 | tail -n 1)
[[ $out == '{"x":'*'"over":false'* ]] || fail "vantu-sim printed: $out"
[ "$(vantu-scores --version)" = "vantu-scores $(dpkg-query -W -f='${Version}' vantu-scores | cut -d- -f1)" ] ||
    fail "vantu-scores --version printed: $(vantu-scores --version)"
# The score table's service is installed for an operator to enable, never enabled by the package.
[ -f /usr/lib/systemd/system/vantu-scores.service ] || fail "the service is not installed"
[ -z "$(find /etc/systemd -name 'vantu-scores*' 2>/dev/null)" ] || fail "the package enabled the service"

# The window programs from their desktop entries, on a display of their own.
"$root/scripts/atspi/run-session.sh" "$root/packaging/tests/start_from_desktop_entries.sh" \
    /usr/share/applications/org.ostrel.Ostrel.desktop \
    /usr/share/applications/org.ostrel.Vantu_1.desktop || fail "starting from the desktop entries"

for page in Ostrel ostrel-cli Vantu_1 vantu-sim vantu-scores; do
    man -w "$page" >/dev/null 2>&1 || fail "man -w $page finds nothing"
done
for metainfo in /usr/share/metainfo/org.ostrel.*.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 ||
        fail "appstreamcli validate $metainfo: $(cat "$work/appstream")"
    ! grep -E '^ *[EW]:' "$work/appstream" || fail "appstreamcli warns about $metainfo"
done
desktop-file-validate /usr/share/applications/org.ostrel.*.desktop || fail "desktop-file-validate"
# Nothing was written beside the programs, although root ran them.
[ -z "$(find /usr/bin /usr/share/ostrel -newer "$work/before" -name '*.ini')" ] ||
    fail "a settings file was written under /usr"

purge
while read -r path; do
    # Folders shared with other packages (/usr/bin, the icon theme's) stay.
    if [ -e "$path" ] && ! [ -d "$path" ]; then
        fail "$path stayed after the purge"
    fi
done <"$work/owned"
snapshot >"$work/after"
# New paths that another installed package owns, or that dpkg's triggers keep up to date (the
# icon theme and MIME caches), are not the packages' leftovers.
comm -13 "$work/before" "$work/after" | while read -r path; do
    case $path in
    */icon-theme.cache | /usr/share/applications/mimeinfo.cache | /etc/ld.so.cache) continue ;;
    esac
    dpkg -S "$path" >/dev/null 2>&1 || echo "$path"
done >"$work/new"
[ ! -s "$work/new" ] || fail "new after the purge: $(cat "$work/new")"

if ((failures)); then
    echo "$failures failed"
    exit 1
fi
echo "The packages built, installed, ran and purged cleanly."
