#!/usr/bin/env bash
# The Debian package holds the program, its desktop entry, icons, metainfo, manual page,
# copyright file and changelog, depends on the packages of the libraries the program links,
# recommends a Hangul font, and lintian finds no error and no warning in it.
# Arguments: the source folder, a build folder of this test's own, the app id, and the options
# of the suite's build.
. "$(dirname "$0")/../../../tests/support/strict.sh"
. "$(dirname "$0")/appstream.sh"
. "$(dirname "$0")/own_build.sh"
source=$1
build=$2
app_id=$3
shift 3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

build_own_copy "$source" "$build" all "$@"
output=$(cd "$build" && cpack -G DEB -B "$out" 2>&1) ||
    { echo "$output"; echo "cpack failed"; exit 1; }
debs=("$out"/statcalc_*.deb)
[ -f "${debs[0]}" ] || { echo "$output"; echo "cpack made no package"; exit 1; }
deb=${debs[0]}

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
    local candidate owners
    for candidate in "$1" "/usr$1" "${1#/usr}"; do
        if owners=$(dpkg-query --search "$candidate" 2>/dev/null); then
            echo "${owners%%:*}"
            return 0
        fi
    done
}
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
depended=$(tr ',|' '\n' <<<"$depends" | sed -E 's/\(.*\)//; s/[[:space:]]//g')
needed=$(readelf --dynamic "$program" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p')
[ -n "$needed" ] || { echo "the program links no library"; exit 1; }
# ldd cannot read another architecture's program; its own loader, run under the emulator that a
# cross build names in STATCALC_EMULATOR, lists the same.
if [ -n "${STATCALC_EMULATOR:-}" ]; then
    resolved=$(LD_TRACE_LOADED_OBJECTS=1 "$STATCALC_EMULATOR" "$program")
else
    resolved=$(ldd "$program")
fi
for library in $needed; do
    path=$(awk -v lib="$library" '$1 == lib { print $3 }' <<<"$resolved")
    [ -n "$path" ] || { echo "$library is not found"; exit 1; }
    package=$(owner_of "$path")
    [ -n "$package" ] || { echo "no package owns $path"; exit 1; }
    grep -qxF "$package" <<<"$depended" ||
        { echo "no dependency on $package, which holds $library"; exit 1; }
done

# field NAME: the control file's field NAME, or nothing.
field() {
    dpkg-deb --field "$deb" "$1"
}
# expect_field NAME VALUE: the field NAME is VALUE.
expect_field() {
    local found
    found=$(field "$1")
    [ "$found" = "$2" ] || { echo "the package's $1 is \"$found\", not \"$2\""; exit 1; }
}
expect_field Package statcalc
expect_field Recommends "fonts-nanum | fonts-noto-cjk"
description=$(field Description)
[[ $description == *"stat points"* ]] ||
    { echo "the description does not speak of stat points: $description"; exit 1; }
# A new version needs its own changelog entry, and the metainfo names the release by its date.
changelog=$(zcat "$out/root/usr/share/doc/statcalc/changelog.gz")
expect_field Version "$(dpkg-parsechangelog --file - --show-field Version <<<"$changelog")"
changelog_date=$(dpkg-parsechangelog --file - --show-field Date <<<"$changelog")
release_date=$(date --utc --date="$changelog_date" +%F)
metainfo=$out/root/usr/share/metainfo/$app_id.metainfo.xml
grep -qF "date=\"$release_date\"" "$metainfo" ||
    { echo "the metainfo's release is not dated $release_date:"; grep release "$metainfo"; exit 1; }

report=$(lintian --fail-on none --display-info "$deb" 2>&1) ||
    { echo "$report"; echo "lintian itself failed"; exit 1; }
echo "$report"
problems=$(grep -E '^[EW]: ' <<<"$report" || true)
if ! grep -q '<url type="homepage">' "$metainfo"; then
    # Lintian passes on AppStream 1.0's warning of the homepage that is not configured; the tree is
    # validated here instead, with just that warning taken as a note.
    problems=$(grep -v '^W: statcalc: appstream-metadata-validation-failed ' <<<"$problems" || true)
    appstream_validate validate-tree "$out/root" "$metainfo" ||
        { echo "appstreamcli rejects the installed tree"; exit 1; }
fi
[ -z "$problems" ] || { echo "lintian reports errors or warnings"; exit 1; }
echo "package $(basename "$deb") is complete, and lintian reports no error or warning that counts"
