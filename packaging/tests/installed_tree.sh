#!/usr/bin/env bash
# Installs the build into a folder of its own and reads the result as a desktop, a software
# centre and man do: the programs, the desktop entries, the metainfo, the icon of every size,
# the man pages, the skins and the manual.
# Usage: installed_tree.sh BUILD_DIR ICON_SIZE...
set -uo pipefail
build=$1
sizes=("${@:2}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr

failures=0
checks=0
check() {
    local label=$1
    shift
    checks=$((checks + 1))
    if ! "$@" >"$work/log" 2>&1; then
        failures=$((failures + 1))
        echo "FAIL: $label"
        sed 's/^/    /' "$work/log"
    fi
}

cmake --install "$build" --prefix "$prefix" >/dev/null || {
    echo "FAIL: cmake --install"
    exit 1
}

# Exactly the packaged programs: the wizard and the removal program stay the per-user way.
check "programs in bin" test "$(ls "$prefix/bin" | tr '\n' ' ')" = "Ostrel ostrel-cli vantu-scores "
check "games in games" test "$(ls "$prefix/games" | tr '\n' ' ')" = "Vantu_1 vantu-sim "

for entry in "$prefix"/share/applications/*.desktop; do
    name=$(basename "$entry" .desktop)
    check "$name.desktop is valid" desktop-file-validate "$entry"
    for key in GenericName Keywords Categories TryExec; do
        check "$name.desktop has $key" grep -q "^$key=" "$entry"
    done
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    check "$name.desktop starts an installed program" \
        bash -c "[ -x '$prefix/bin/$program' ] || [ -x '$prefix/games/$program' ]"
    check "$name.desktop has an icon" test -f "$prefix/share/icons/hicolor/48x48/apps/$name.png"
    metainfo=$prefix/share/metainfo/$name.metainfo.xml
    # Warnings count as failures; only pedantic remarks may stay.
    check "$name.metainfo.xml is valid" bash -c \
        "appstreamcli validate --no-net '$metainfo' && ! appstreamcli validate --no-net '$metainfo' | grep -E '^ *[EW]:'"
    check "$name.metainfo.xml launches $name.desktop" grep -q ">$name.desktop</launchable>" "$metainfo"
done
check "two desktop entries" test "$(ls "$prefix/share/applications" | wc -l)" = 2

# Every icon has the size of its folder, and the sizes are painted apart: a small icon is not
# the large one shrunk (its pixels differ from a smooth scaling of the 512-pixel one).
for name in org.ostrel.Ostrel org.ostrel.Vantu_1; do
    for size in "${sizes[@]}"; do
        icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$name.png
        check "$name icon at $size" test "$(identify -format '%w x %h' "$icon" 2>&1)" = "$size x $size"
    done
    large=$prefix/share/icons/hicolor/512x512/apps/$name.png
    small=$prefix/share/icons/hicolor/16x16/apps/$name.png
    convert "$large" -resize 16x16 "$work/shrunk.png"
    check "$name 16-pixel icon painted at its size" test \
        "$(compare -metric AE -fuzz 10% "$work/shrunk.png" "$small" null: 2>&1)" -gt 20
done

for page in man1/Ostrel.1 man1/ostrel-cli.1 man6/Vantu_1.6 man6/vantu-sim.6; do
    file=$prefix/share/man/$page
    check "man page $page" test -s "$file"
    # What lintian asks of a man page: man formats it without a single warning.
    check "man page $page formats cleanly" bash -c \
        "out=\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z '$file' 2>&1 >/dev/null); [ -z \"\$out\" ] || { echo \"\$out\"; false; }"
done

for skin in amber lagoon cherry; do
    for file in $skin.osk $skin.bmp $skin@2x.bmp; do
        check "skin file $file" test -s "$prefix/share/ostrel/skins/$file"
    done
done
check "manual" test -s "$prefix/share/ostrel/Ostrel.pdf"
check "score server settings" test -s "$prefix/etc/vantu1/vantu_server.ini"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
