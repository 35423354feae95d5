#!/usr/bin/env bash
# The metainfo names the homepage and the screenshots only when their addresses are configured,
# and is valid either way.
set -euo pipefail
source=$1
app_id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# configure DIR [CMAKE_ARGS...]: configures the project into DIR and prints its metainfo's path.
configure() {
    local dir=$work/$1
    shift
    cmake -S "$source" -B "$dir" -DBUILD_TESTING=OFF "$@" >/dev/null
    appstreamcli validate --no-net --pedantic "$dir/$app_id.metainfo.xml" >&2
    echo "$dir/$app_id.metainfo.xml"
}

plain=$(configure plain)
if grep -E '<url|<screenshot|<image' "$plain"; then
    echo "the metainfo names an address that was not configured"
    exit 1
fi

published=$(configure published -DSTATCALC_HOMEPAGE_URL=https://example.org/statcalc/ \
    -DSTATCALC_SCREENSHOT_BASE_URL=https://example.org/statcalc/docs/)
for element in '<url type="homepage">https://example.org/statcalc/</url>' \
    '<image>https://example.org/statcalc/docs/window.png</image>' \
    '<image>https://example.org/statcalc/docs/result.png</image>'; do
    grep -qF "$element" "$published" || { echo "the metainfo lacks $element"; exit 1; }
done
echo "the metainfo names exactly the configured addresses and is valid either way"
