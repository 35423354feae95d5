# Sourced by the Windows tests that make a Wine prefix.

# fresh_wine_prefix: makes the Wine prefix $WINEPREFIX, with Windows' own Latin UI font, which
# the windows platform falls back on (Korean comes through the host's fonts), and waits for the
# start of its Wine to end. Without Mono or Gecko, unless WINEDLLOVERRIDES says otherwise: nothing
# here needs them, and their installers would wait for a click. Wine's output goes to
# $WINEPREFIX.log, shown if it fails.
fresh_wine_prefix() {
    mkdir -p "$WINEPREFIX"
    WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=} wineboot --init </dev/null \
        >"$WINEPREFIX.log" 2>&1 ||
        { cat "$WINEPREFIX.log"; fail "wineboot could not make the Wine prefix $WINEPREFIX"; }
    wineserver -w
    cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}
