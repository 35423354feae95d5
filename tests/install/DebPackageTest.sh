#!/usr/bin/env bash
# The Debian package holds the program, its desktop entry, icons and metainfo, and depends on the
# Qt libraries it links.
set -euo pipefail
build=$1
app_id=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name 'statcalc_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "no package was built"; exit 1; }

contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/statcalc "./usr/share/applications/$app_id.desktop" \
    "./usr/share/metainfo/$app_id.metainfo.xml" \
    "./usr/share/icons/hicolor/256x256/apps/$app_id.png" \
    "./usr/share/icons/hicolor/16x16/apps/$app_id.png"; do
    grep -q " $path\$" <<<"$contents" || { echo "not in the package: $path"; exit 1; }
done

depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for library in libqt5widgets5 libqt5gui5 libqt5core5a libc6; do
    grep -q "$library" <<<"$depends" || { echo "no dependency on $library"; exit 1; }
done
[ "$(dpkg-deb --field "$deb" Package)" = statcalc ]
dpkg-deb --field "$deb" Description | grep -q "stat points"
echo "package $(basename "$deb") is complete"
