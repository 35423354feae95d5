#!/usr/bin/env bash
# start PREFIX: makes the Wine prefix that the Windows tests run in, with the fonts they need, and
# starts a persistent wineserver for it, which cuts each test's start from seconds to a fraction
# of one. stop PREFIX: stops that wineserver.
set -euo pipefail
action=$1
export WINEPREFIX=$2 WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would wait for a click.
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ "$action" = stop ]; then
    wineserver -k 2>/dev/null || true
    exit 0
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot --init </dev/null >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log"; exit 1; }
    wineserver -w
fi
# Windows' own Latin UI font, which the windows platform falls back on; Korean comes through the
# host's fonts.
cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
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
