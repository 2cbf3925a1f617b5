#!/usr/bin/env bash
# Runs a command with a display and an accessibility bus of its own: an Xvfb that picks a free
# display number, a private D-Bus session (which starts the AT-SPI bus and registry on demand),
# and private home, runtime and configuration folders, so that tests run side by side. With
# ATSPI_WINDOW_MANAGER=openbox, openbox manages the display's windows, as on a real desktop.
# Usage: run-session.sh command [arguments...]
set -euo pipefail
work=$(mktemp -d)
wm=
trap 'kill $wm "$xvfb" 2>/dev/null || true; wait $wm "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -m 700 "$work/home" "$work/runtime"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
export ATSPI_TEST_WORK="$work"
if [ "${ATSPI_WINDOW_MANAGER:-}" = openbox ]; then
    command -v openbox >/dev/null || { echo "openbox is not installed" >&2; exit 1; }
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    # openbox has taken the display once it owns the window manager selection.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
elif [ "${ATSPI_WINDOW_MANAGER:-}" = weston ]; then
    command -v weston >/dev/null || { echo "weston is not installed" >&2; exit 1; }
    socket="ostrel-atspi-$$"
    weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 --width=1200 \
        --height=960 --socket="$socket" >"$work/weston.log" 2>&1 &
    wm=$!
    for _ in $(seq 150); do
        [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
        sleep 0.1
    done
    if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then
        echo "weston did not start" >&2
        cat "$work/weston.log" >&2
        exit 1
    fi
    # Keys typed into the display go to weston's window, which the pointer rests on.
    xdotool mousemove 600 480
    export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
fi
dbus-run-session -- "$@" 2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' \
    -e 'Successfully activated' -e 'SpiRegistry daemon' >&2)
