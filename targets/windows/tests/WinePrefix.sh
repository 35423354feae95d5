#!/usr/bin/env bash
# start PREFIX: makes the Wine prefix that the Windows tests run in, with the fonts they need, and
# starts a persistent wineserver for it, which cuts each test's start from seconds to a fraction
# of one. stop PREFIX: stops that wineserver.
set -euo pipefail
. "$(dirname "$0")/../../../tests/support/fail.sh"
. "$(dirname "$0")/FreshWinePrefix.sh"
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all
# No Mono or Gecko, for the programs that start the session either.
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ "$action" = stop ]; then
    wineserver -k 2>/dev/null || true
    exit 0
fi

[ -f "$WINEPREFIX/system.reg" ] || fresh_wine_prefix
# The offscreen platform reads every font of one folder (QT_QPA_FONTDIR): a Latin and a Korean one.
mkdir -p "$WINEPREFIX/qt-fonts"
ln -sf /usr/share/wine/fonts/tahoma.ttf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
    "$WINEPREFIX/qt-fonts/"
# Stays until the clean-up stops it, or two minutes after its last program ended; detached from
# the test's output, which ctest would otherwise wait on.
wineserver -p120 </dev/null >/dev/null 2>&1
# The first program of a session also starts Wine's own services, which live as long as the
# server and keep whatever output they inherit open: start them here, detached too.
wine cmd.exe /c exit </dev/null >/dev/null 2>&1
echo "Wine prefix $WINEPREFIX is ready"
