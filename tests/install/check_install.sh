#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what the desktop needs of it:
# check_install.sh BUILD_DIR APPLICATION_ID
set -euo pipefail
build=$1
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
fail() {
  echo "$1" >&2
  exit 1
}

[ -x "$prefix/bin/tessivar" ] || fail "no executable in $prefix/bin"
entry="$prefix/share/applications/$id.desktop"
[ -f "$entry" ] || fail "no desktop entry $entry"
desktop-file-validate "$entry"
grep -qx "Name=TessiVar Orvel" "$entry" || fail "the entry does not carry the product name"
grep -qx "Exec=\"$prefix/bin/tessivar\"" "$entry" || fail "the entry does not start $prefix/bin/tessivar"
grep -qx "Icon=$id" "$entry" || fail "the entry does not name the icon $id"
grep -qx "Categories=Office;" "$entry" || fail "the entry is not in Office"
for size in 32x32 128x128 128x128@2; do
  icon="$prefix/share/icons/hicolor/$size/apps/$id.png"
  [ -f "$icon" ] || fail "no icon $icon"
done
echo "installed and valid: $entry"
