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
    qt6-gtk-platformtheme gnome-themes-extra
    libboost-dev libsqlite3-dev libpq-dev postgresql nlohmann-json3-dev systemd
    chromium chromium-driver python3-selenium
    scdoc appstream man-db debhelper dpkg-dev lintian
)
# Some machines carry a newer Node.js whose npm is not Debian's; Debian's npm would conflict with it.
command -v npm >/dev/null || packages+=(npm)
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
# The accessibility engine the score table's browser test runs in the page, at the version and
# checksum its lock file names.
browser_tests=$(cd "$(dirname "$0")/.." && pwd)/vantu-scores/tests/browser
if [ ! -f "$browser_tests/node_modules/axe-core/axe.min.js" ]; then
    npm ci --prefix "$browser_tests" --no-audit --no-fund --ignore-scripts
fi
