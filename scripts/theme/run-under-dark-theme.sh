#!/usr/bin/env bash
# Runs a widget test on a private Xvfb under a dark desktop theme: Qt takes its colours and
# font from GTK (QT_QPA_PLATFORMTHEME=gtk3) and GTK shows Adwaita dark, with the desktop font
# at 12 points. Skipped (77) where the theme cannot be had.
#
#   run-under-dark-theme.sh TEST-PROGRAM [ARGUMENTS...]
set -uo pipefail
theme=$(find /usr/lib -path '*qt6/plugins/platformthemes/libqgtk3.so' -print -quit 2>/dev/null)
if [ -z "$theme" ] || ! command -v Xvfb >/dev/null; then
    echo "skipped: needs Xvfb and qt6-gtk-platformtheme (scripts/install-deps.sh)"
    exit 77
fi
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
# A loaded machine can take a while to start a server.
for _ in $(seq 300); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
mkdir -p "$work/home/.config/gtk-3.0" && mkdir -m 700 "$work/runtime"
cat >"$work/home/.config/gtk-3.0/settings.ini" <<'INI'
[Settings]
gtk-application-prefer-dark-theme=1
gtk-theme-name=Adwaita
gtk-font-name=DejaVu Sans 12
INI
env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER \
    DISPLAY=":$(head -1 "$work/display")" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 \
    GTK_THEME=Adwaita:dark NO_AT_BRIDGE=1 "$@"
