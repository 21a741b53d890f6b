#!/usr/bin/env bash
# Builds Tarvix and starts the window (or says what to use without a display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
if [ -x build/ui/tarvix ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/ui/tarvix "$@"
fi
if [ -x build/ui/tarvix ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset), so the window cannot open."
else
  echo "The window is not built yet."
fi
echo "The same calculator runs in this terminal: build/cli/tarvix-cli"
exec build/cli/tarvix-cli "$@"
