#!/usr/bin/env bash
# cmake --install puts the program, the desktop entry, the five icons, the metainfo, the manual
# page, the copyright file and the changelog in place, and the desktop entry and metainfo pass
# their validators.
set -euo pipefail
. "$(dirname "$0")/appstream.sh"
build=$1
app_id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
expected=(
    bin/statcalc
    "share/applications/$app_id.desktop"
    "share/metainfo/$app_id.metainfo.xml"
    share/man/man1/statcalc.1.gz
    share/doc/statcalc/copyright
    share/doc/statcalc/changelog.gz
)
for size in 16 24 32 48 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for path in "${expected[@]}"; do
    [ -f "$prefix/$path" ] || { echo "not installed: $path"; exit 1; }
done
[ -x "$prefix/bin/statcalc" ] || { echo "bin/statcalc is not executable"; exit 1; }

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
grep -qx "Name\[ko\]=모라벨" "$prefix/share/applications/$app_id.desktop"
grep -qx "Icon=$app_id" "$prefix/share/applications/$app_id.desktop"
grep -qx "StartupWMClass=statcalc" "$prefix/share/applications/$app_id.desktop"
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstream_validate validate "$metainfo" "$metainfo"
echo "installation is complete and valid"
