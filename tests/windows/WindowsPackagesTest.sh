#!/usr/bin/env bash
# The portable zip holds the exe and every licence; the installer, in a fresh Wine prefix, installs
# the same files silently (/S) for the current user, with the Start menu entry 모라벨 and the
# uninstaller registered under Apps & features; the program starts from that entry, shows its
# window and closes; the silent uninstall then leaves no file, shortcut or registry key behind.
set -euo pipefail
zip=$1
installer=$2
exe=$3
version=$4
package=$(basename "$zip" .zip)
work=$(mktemp -d)
# Wine's own services stop with the server; the prefix goes with them.
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

# The zip: one folder with the exe, the project's licence and the licences of what is linked in.
unzip -q "$zip" -d "$work/zip"
cmp "$work/zip/$package/statcalc.exe" "$exe" || fail "the zip's statcalc.exe is not the one built"
for file in LICENSE.txt licenses/NOTICE.txt licenses/Qt-LGPL-3.0.txt licenses/Qt-GPL-3.0.txt \
    licenses/freetype.txt licenses/harfbuzz.txt licenses/pcre2.txt licenses/zlib.txt \
    licenses/libpng.txt licenses/double-conversion.txt licenses/md4c.txt licenses/mingw-w64.txt \
    licenses/gcc-runtime.txt; do
    [ -s "$work/zip/$package/$file" ] || fail "the zip lacks $file"
done
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$work/zip/$package/licenses/Qt-LGPL-3.0.txt" ||
    fail "Qt-LGPL-3.0.txt is not the LGPL"
grep -q 'winpthreads' "$work/zip/$package/licenses/mingw-w64.txt" ||
    fail "mingw-w64.txt does not cover winpthreads"
grep -q -E 'qtbase-opensource-src [0-9][^ ]*$' "$work/zip/$package/licenses/NOTICE.txt" ||
    fail "NOTICE.txt does not name the Qt source package and its version"
grep -q 'scripts/windows' "$work/zip/$package/licenses/NOTICE.txt" ||
    fail "NOTICE.txt does not say how to rebuild"

# A fresh prefix, and a home of its own: Wine links the prefix's user folders into the home.
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all LC_ALL=C.UTF-8
# No Mono or Gecko installers, and no menu entries written into the home for the shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
mkdir -p "$HOME"
wineboot --init </dev/null >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Windows always has the Apps & features key; a fresh prefix does not.
wine reg add "$uninstall_key" /f </dev/null >/dev/null 2>&1
wineserver -w

user_dir=$WINEPREFIX/drive_c/users/$(id -un)
snapshot() {
    # The files, without the copy of itself that the uninstaller runs from the temporary folder
    # (users/NAME/Temp in Wine 8, users/NAME/AppData/Local/Temp in Wine 10) and leaves to the next
    # restart to delete, and the names of all registry keys.
    (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -not -path "./users/*/Temp/~nsu*" | sort)
    sed -n -E 's/^(\[.*\]) [0-9]+$/\1/p' "$WINEPREFIX"/*.reg | sort
}
snapshot >"$work/before"
grep -q -i statcalc "$WINEPREFIX"/*.reg && fail "the fresh prefix already names statcalc"

wine "$installer" /S </dev/null >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
wineserver -w
install_dir=$user_dir/AppData/Local/Programs/statcalc
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/모라벨.lnk"
cmp "$install_dir/statcalc.exe" "$exe" || fail "the installed statcalc.exe is not the one built"
[ -f "$install_dir/uninstall.exe" ] || fail "no uninstaller"
[ -f "$shortcut" ] || fail "no Start menu entry 모라벨"
# The installed files are the zip's, and the uninstaller.
diff <(cd "$work/zip/$package" && find . -type f | sort) \
    <(cd "$install_dir" && find . -type f -not -name uninstall.exe | sort) ||
    fail "the installer and the zip hold different files"

# The uninstall entry (user.reg writes non-ASCII as UTF-16 escapes: 모라벨).
entry=$(sed -n '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\statcalc\]/,/^$/p' \
    "$WINEPREFIX/user.reg")
echo "$entry"
windows_dir='C:\\users\\'"$(id -un)"'\\AppData\\Local\\Programs\\statcalc'
for value in '"DisplayName"="\xbaa8\xb77c\xbca8"' "\"DisplayIcon\"=\"$windows_dir\\\\statcalc.exe,0\"" \
    '"DisplayVersion"="'"$version"'"' '"Publisher"="statcalc maintainers"' \
    "\"UninstallString\"=\"\\\"$windows_dir\\\\uninstall.exe\\\"\"" \
    "\"QuietUninstallString\"=\"\\\"$windows_dir\\\\uninstall.exe\\\" /S\""; do
    grep -q -x -F "$value" <<<"$entry" || fail "the uninstall entry lacks $value"
done

# Started from its Start menu entry, the program shows its window; asked to close (WM_CLOSE, as
# the window's close button does), it ends. Its exit status is MainWindowTest's to check: Wine 10's
# start reports 4 for whatever a shortcut started, so it is not waited for here.
cat >"$work/run.sh" <<'RUN'
set -euo pipefail
wine start /unix "$1" </dev/null >"$2/app.log" 2>&1
window=""
for _ in $(seq 120); do
    window=$(xdotool search --name '^모라벨$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.5
done
[ -n "$window" ] || { echo "the window did not appear"; cat "$2/app.log"; exit 1; }
xdotool getwindowgeometry "$window"
wine taskkill /im statcalc.exe </dev/null
for _ in $(seq 60); do
    wine tasklist </dev/null 2>/dev/null | grep -q -i '^statcalc\.exe ' || exit 0
    sleep 0.5
done
echo "the program did not end when its window was asked to close"
exit 1
RUN
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash "$work/run.sh" "$shortcut" \
    "$work"
wineserver -w

wine "$install_dir/uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; exit 1; }
# The uninstaller hands over to its copy in Temp and returns at once; the copy ends with the server.
wineserver -w
snapshot >"$work/after"
# What the uninstall left behind; Wine itself drops and adds keys of its own (NetworkCards) as it
# pleases, so only what is new counts.
left=$(comm -13 "$work/before" "$work/after")
[ -z "$left" ] || fail "the uninstall left behind: $left"
# Wine's own record of the host menu entries it made for the shortcut is Wine's, not the
# installer's.
if sed '/^\[Software\\\\Wine\\\\MenuFiles\]/,/^$/d' "$WINEPREFIX"/*.reg |
    grep -n -i -e statcalc -e '\\xbaa8\\xb77c\\xbca8'; then
    fail "the registry still names the program"
fi
echo "zip, installer and uninstaller are complete"
