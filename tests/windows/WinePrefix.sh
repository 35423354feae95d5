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
    wineboot --init >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log"; exit 1; }
    wineserver -w
fi
# Windows' own Latin UI font, which the windows platform falls back on; Korean comes through the
# host's fonts.
cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# The offscreen platform reads every font of one folder (QT_QPA_FONTDIR): a Latin and a Korean one.
mkdir -p "$WINEPREFIX/qt-fonts"
ln -sf /usr/share/wine/fonts/tahoma.ttf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
    "$WINEPREFIX/qt-fonts/"
wineserver -p
echo "Wine prefix $WINEPREFIX is ready"
