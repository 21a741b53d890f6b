#!/usr/bin/env bash
# Builds the Debian package dist/tarvix_<version>_amd64.deb (CPack, see
# packaging/CMakeLists.txt) with Debian's hardening flags. Install it with
# sudo apt-get install ./dist/tarvix_*.deb; tools/check-package.sh checks it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
build=${TARVIX_PACKAGE_BUILD_DIR:-build-package}

CXXFLAGS="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DTARVIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tarvix tarvix-cli tarvix_help tarvix_package_files
rm -f dist/tarvix_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls dist/tarvix_*_amd64.deb
