#!/usr/bin/env bash
# The metainfo names the homepage and the screenshots only when their addresses are configured,
# and is valid either way.
. "$(dirname "$0")/../../../tests/support/strict.sh"
. "$(dirname "$0")/appstream.sh"
source=$1
app_id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# configure NAME [CMAKE_ARGS...]: configures the project into $work/NAME and validates the
# metainfo made there.
configure() {
    local metainfo=$work/$1/$app_id.metainfo.xml
    local output
    output=$(cmake -S "$source" -B "$work/$1" -DBUILD_TESTING=OFF "${@:2}" 2>&1) ||
        { echo "$output"; echo "the $1 configuration failed"; exit 1; }
    appstream_validate validate "$metainfo" "$metainfo" ||
        { echo "appstreamcli rejects the $1 metainfo"; exit 1; }
}

configure plain
# grep's status 1 means no line matched; 2, that it could not read the file.
addresses=$(grep -E '<url|<screenshot|<image' "$work/plain/$app_id.metainfo.xml" || [ $? -eq 1 ])
[ -z "$addresses" ] ||
    { echo "the metainfo names an address that was not configured: $addresses"; exit 1; }

configure published -DSTATCALC_HOMEPAGE_URL=https://example.org/statcalc/ \
    -DSTATCALC_SCREENSHOT_BASE_URL=https://example.org/statcalc/docs/
published=$work/published/$app_id.metainfo.xml
for element in '<url type="homepage">https://example.org/statcalc/</url>' \
    '<image>https://example.org/statcalc/docs/window.png</image>' \
    '<image>https://example.org/statcalc/docs/result.png</image>'; do
    grep -qF "$element" "$published" ||
        { echo "the metainfo lacks $element; it reads:"; cat "$published"; exit 1; }
done
echo "the metainfo names exactly the configured addresses and is valid either way"
