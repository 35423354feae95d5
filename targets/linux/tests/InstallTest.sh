#!/usr/bin/env bash
# cmake --install puts the program, the desktop entry, the five icons, the metainfo, the manual
# page, the copyright file and the changelog in place, and the desktop entry and metainfo pass
# their validators, after a build of TARGET: all, or statcalc alone, as scripts/run builds it
# before the README's install command. That one starts in a fresh folder, so that nothing a
# build of more targets made lies there to be installed.
# Arguments: the source folder, a build folder of this test's own, TARGET, the app id, and the
# options of the suite's build.
. "$(dirname "$0")/../../../tests/support/strict.sh"
. "$(dirname "$0")/appstream.sh"
. "$(dirname "$0")/own_build.sh"
source=$1
build=$2
target=$3
app_id=$4
shift 4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

[ "$target" = all ] || rm -rf "$build"
build_own_copy "$source" "$build" "$target" "$@"
output=$(cmake --install "$build" --prefix "$prefix" 2>&1) ||
    { echo "$output"; echo "cmake --install failed"; exit 1; }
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

desktop=$prefix/share/applications/$app_id.desktop
desktop-file-validate "$desktop" ||
    { echo "desktop-file-validate rejects the desktop entry"; exit 1; }
for line in "Name[ko]=모라벨" "Icon=$app_id" "StartupWMClass=statcalc"; do
    grep -qxF "$line" "$desktop" ||
        { echo "the desktop entry lacks the line $line; it reads:"; cat "$desktop"; exit 1; }
done
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
appstream_validate validate "$metainfo" "$metainfo" ||
    { echo "appstreamcli rejects the metainfo"; exit 1; }
echo "installation is complete and valid"
