#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a scratch DESTDIR with prefix /usr, as the Debian package does, and
# fails unless every file the desktop needs is where the desktop entry and the AppStream file
# say it is.
set -euo pipefail
build=$1
destdir=$(mktemp -d)
trap 'rm -rf "$destdir"' EXIT
DESTDIR=$destdir cmake --install "$build" --prefix /usr >/dev/null
usr=$destdir/usr
status=0
expect() {
    if [ ! -f "$usr/$1" ]; then
        echo "not installed: /usr/$1" >&2
        status=1
    fi
}

entries=("$usr"/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] || { echo "expected one desktop entry" >&2; exit 1; }
entry=${entries[0]}
id=$(basename "$entry" .desktop)
icon=$(sed -n 's/^Icon=//p' "$entry")
program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")

expect "bin/$program"
[ -x "$usr/bin/$program" ] || { echo "not executable: /usr/bin/$program" >&2; status=1; }
expect "share/icons/hicolor/32x32/apps/$icon.png"
expect "share/icons/hicolor/256x256/apps/$icon.png"
expect "share/metainfo/$id.metainfo.xml"
expect "share/man/man1/$program.1.gz"
expect "share/doc/$program/copyright"
expect "share/doc/$program/changelog.gz"
# The keys a desktop launches the program by: from its menu's calculators, without a terminal,
# with a launch notice that ends when a window of the program's class shows. desktop-file-validate
# accepts other values for each.
while IFS='=' read -r key value; do
    got=$(sed -n "s/^$key=//p" "$entry")
    if [ "$got" != "$value" ]; then
        echo "the installed desktop entry has $key=$got, expected $key=$value" >&2
        status=1
    fi
done <<'TABLE'
Type=Application
Exec=calculadora
Terminal=false
Categories=Utility;Calculator;
StartupNotify=true
StartupWMClass=calculadora
TABLE
if ! grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$usr/share/metainfo/$id.metainfo.xml" 2>/dev/null; then
    echo "the AppStream file does not launch $id.desktop" >&2
    status=1
fi
exit $status
