#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# check-metadata.sh DIR: the package's control fields and its AppStream file hold real values:
# no host of a reserved name, no placeholder word, and one homepage for both.
set -euo pipefail
. "$(dirname "$0")/package-file.sh"
deb=$(package_file "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
dpkg-deb -f "$deb" >"$root/control"

placeholder='\.(invalid|example|test|localhost)\b|example\.(com|org|net)|\b(TODO|FIXME|XXX|placeholder|changeme)\b|@localhost'
status=0
for file in "$root/control" "$root"/usr/share/metainfo/*.xml "$root"/usr/share/doc/*/copyright; do
    if grep -nEi "$placeholder" "$file" >&2; then
        echo "placeholder in ${file#"$root"}" >&2
        status=1
    fi
done
for field in Maintainer Homepage Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || { echo "no $field field" >&2; status=1; }
done
metainfo=("$root"/usr/share/metainfo/*.xml)
for element in 'url type="homepage"' 'url type="bugtracker"' update_contact developer_name; do
    grep -q "<$element>" "${metainfo[0]}" || { echo "AppStream has no <$element>" >&2; status=1; }
done
homepage=$(dpkg-deb -f "$deb" Homepage)
grep -qF "<url type=\"homepage\">$homepage</url>" "${metainfo[0]}" \
    || { echo "the Homepage field $homepage is not AppStream's homepage" >&2; status=1; }
exit "$status"
