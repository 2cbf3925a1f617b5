#!/usr/bin/env bash
# Installs what building, running and testing the suite needs on Debian 12, when it is missing.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core
    fonts-urw-base35 fonts-liberation2 python3-markdown weasyprint poppler-utils python3-pypdf
    libx11-dev libxcb1-dev xvfb xdotool x11-utils imagemagick desktop-file-utils xdg-utils dc hyperfine
    dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi orca
    util-linux mount libacl1-dev acl
    libxext-dev openbox trayer weston qt6-wayland python3
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
