#!/usr/bin/env bash
# Checks a built Debian package: unpacked into a scratch root, its
# tarvix-cli computes, its desktop entry's command and icon resolve inside
# it, and the validators (appstreamcli, desktop-file-validate, lintian)
# find no errors.
#   bash tools/check-package.sh dist/tarvix_1.12_amd64.deb
set -euo pipefail
package=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$package" "$root"

fail() { echo "package check: $*" >&2; exit 1; }

result=$("$root/usr/bin/tarvix-cli" -e 1+1)
[ "$result" = 2 ] || fail "tarvix-cli -e 1+1 gave '$result'"

entry=$root/usr/share/applications/tarvix.desktop
[ -f "$entry" ] || fail "no desktop entry"
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$root/usr/bin/$command" ] || fail "Exec=$command is not in /usr/bin of the package"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] || fail "no ${size} px icon $icon"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
[ -f "$root/usr/share/tarvix/help/index.html" ] || fail "no help"
[ -f "$root/usr/share/tarvix/help/help.css" ] || fail "no style sheet beside the help"
for page in tarvix tarvix-cli; do
  [ -f "$root/usr/share/man/man1/$page.1.gz" ] || fail "no man page $page"
done

desktop-file-validate "$entry"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
lintian_root=()
[ "$(id -u)" -ne 0 ] || lintian_root=(--allow-root)
lintian "${lintian_root[@]}" --fail-on error "$package"
echo "package check: $package is fine"
