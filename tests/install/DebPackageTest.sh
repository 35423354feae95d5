#!/usr/bin/env bash
# The Debian package holds the program, its desktop entry, icons, metainfo, manual page,
# copyright file and changelog, depends on the packages of the libraries the program links,
# recommends a Hangul font, and lintian finds no error and no warning in it.
set -euo pipefail
. "$(dirname "$0")/appstream.sh"
build=$1
app_id=$2
# A cross-built package names the emulator its program runs under (qemu-aarch64-static).
emulator=${3:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name 'statcalc_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "no package was built"; exit 1; }

contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/statcalc "./usr/share/applications/$app_id.desktop" \
    "./usr/share/metainfo/$app_id.metainfo.xml" \
    "./usr/share/icons/hicolor/256x256/apps/$app_id.png" \
    "./usr/share/icons/hicolor/16x16/apps/$app_id.png" \
    ./usr/share/man/man1/statcalc.1.gz ./usr/share/doc/statcalc/copyright \
    ./usr/share/doc/statcalc/changelog.gz; do
    grep -q " $path\$" <<<"$contents" || { echo "not in the package: $path"; exit 1; }
done

# The package that owns each library the program links must be among the dependencies, whatever
# a release calls it (Debian 13 renamed the Qt libraries for 64-bit time).
dpkg-deb --extract "$deb" "$out/root"
program=$out/root/usr/bin/statcalc
owner_of() {
    # ld.so and dpkg may disagree on whether a library lies in /lib or /usr/lib, which a merged
    # /usr makes the same place.
    local candidate
    for candidate in "$1" "/usr$1" "${1#/usr}"; do
        dpkg-query --search "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
    done
    return 0
}
# ldd cannot read another architecture's program; its own loader, run under the emulator, lists
# the same.
libraries_of() {
    if [ -n "$emulator" ]; then LD_TRACE_LOADED_OBJECTS=1 "$emulator" "$1"; else ldd "$1"; fi
}
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
depended=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/[[:space:]]//g')
needed=$(readelf --dynamic "$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
[ -n "$needed" ] || { echo "the program links no library"; exit 1; }
for library in $needed; do
    path=$(libraries_of "$program" | awk -v lib="$library" '$1 == lib { print $3 }')
    [ -n "$path" ] || { echo "$library is not found"; exit 1; }
    package=$(owner_of "$path")
    [ -n "$package" ] || { echo "no package owns $path"; exit 1; }
    grep -qxF "$package" <<<"$depended" ||
        { echo "no dependency on $package, which holds $library"; exit 1; }
done

[ "$(dpkg-deb --field "$deb" Package)" = statcalc ]
[ "$(dpkg-deb --field "$deb" Recommends)" = "fonts-nanum | fonts-noto-cjk" ] ||
    { echo "does not recommend a Hangul font"; exit 1; }
dpkg-deb --field "$deb" Description | grep -q "stat points"
# A new version needs its own changelog entry.
changelog_version=$(zcat "$out/root/usr/share/doc/statcalc/changelog.gz" |
    dpkg-parsechangelog --file - --show-field Version)
[ "$changelog_version" = "$(dpkg-deb --field "$deb" Version)" ] ||
    { echo "the changelog's latest entry is $changelog_version"; exit 1; }

report=$(lintian --fail-on none --display-info "$deb" 2>&1)
echo "$report"
problems=$(grep -E '^[EW]: ' <<<"$report" || true)
metainfo=$out/root/usr/share/metainfo/$app_id.metainfo.xml
if ! grep -q '<url type="homepage">' "$metainfo"; then
    # Lintian passes on AppStream 1.0's warning of the homepage that is not configured; the tree is
    # validated here instead, with just that warning taken as a note.
    problems=$(grep -v '^W: statcalc: appstream-metadata-validation-failed ' <<<"$problems" || true)
    appstream_validate validate-tree "$out/root" "$metainfo"
fi
[ -z "$problems" ] || { echo "lintian reports errors or warnings"; exit 1; }
echo "package $(basename "$deb") is complete, and lintian reports no error or warning that counts"
