#!/usr/bin/env bash
# Installs, with apt-get, whatever Tarvix needs to build, run and test that
# this Debian 12 machine does not have yet.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  flex bison libfl-dev libedit-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev apcalc
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev qt6-translations-l10n libgl-dev xdg-utils
  libx11-dev libx11-xcb-dev libxcb1-dev
  fonts-noto-cjk
  xvfb openbox trayer xdotool wmctrl x11-utils dbus imagemagick tmux
  python3 python3-mpmath xclip
  python3-dbus python3-gi librsvg2-bin
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  file appstream desktop-file-utils lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
