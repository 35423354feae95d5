#!/usr/bin/env bash
# The portable zip holds the exe and every licence, with the notice naming the Qt source that the
# exe is linked against. The installer, in a fresh Wine prefix, installs the same files silently
# (/S) for the current user, with the Start menu entry 모라벨 and the uninstaller registered under
# Apps & features; the program starts from that entry, shows its window and closes. With the
# installed program running, a silent install over it and a silent uninstall both end with exit
# code 2 and change nothing, and the installer run by hand asks to close the program (cancelled:
# 2 and no change; retried once it is closed: installed). An uninstall that cannot remove a file
# ends with 2 and keeps its entry, its uninstaller and the shortcut. The silent uninstall then
# leaves no file, shortcut or registry key behind.
set -euo pipefail
zip=$1
installer=$2
exe=$3
version=$4
publisher=$5
hold_file_source=$6
linked_qt_core=$7
app_id=$8
package=$(basename "$zip" .zip)
work=$(mktemp -d)
# A fresh prefix, and a home of its own (Wine links the prefix's user folders into the home),
# before anything can start a Wine program, so that the exit trap only ever stops this test's
# Wine: its own services stop with the server, and the prefix goes with them.
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all LC_ALL=C.UTF-8
# No Mono or Gecko installers, and no menu entries written into the home for the shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/../../../tests/support/fail.sh"
. "$(dirname "$0")/FreshWinePrefix.sh"
session=$(dirname "$0")/WineSession.sh
. "$session"

# The zip: one folder with the exe, the project's licence and the licences of what is linked in.
unzip -q "$zip" -d "$work/zip" || fail "could not unpack $zip"
cmp "$work/zip/$package/statcalc.exe" "$exe" || fail "the zip's statcalc.exe is not the one built"
for file in LICENSE.txt licenses/NOTICE.txt licenses/Qt-LGPL-3.0.txt licenses/Qt-GPL-3.0.txt \
    licenses/freetype.txt licenses/harfbuzz.txt licenses/pcre2.txt licenses/zlib.txt \
    licenses/libpng.txt licenses/double-conversion.txt licenses/mingw-w64.txt \
    licenses/gcc-runtime.txt; do
    [ -s "$work/zip/$package/$file" ] || fail "the zip lacks $file"
done
# Nor more: the trimmed Qt links neither Markdown, the CJK and TSCII codecs nor the domain list.
for file in md4c.txt codec-big5.txt codec-tscii.txt public-suffix-list.txt; do
    [ ! -e "$work/zip/$package/licenses/$file" ] || fail "the zip carries $file for code not linked in"
done
grep -q 'GNU LESSER GENERAL PUBLIC LICENSE' "$work/zip/$package/licenses/Qt-LGPL-3.0.txt" ||
    fail "Qt-LGPL-3.0.txt is not the LGPL"
grep -q 'winpthreads' "$work/zip/$package/licenses/mingw-w64.txt" ||
    fail "mingw-w64.txt does not cover winpthreads"
# The Qt that the exe is linked against is the one the notice names: the Windows Qt that CMake linked
# records its source package, and its version is the one the exe reports.
notice=$(<"$work/zip/$package/licenses/NOTICE.txt")
qt_prefix=$(dirname "$(dirname "$linked_qt_core")")
[ -f "$qt_prefix/source-package" ] ||
    fail "statcalc.exe is linked against $linked_qt_core, not a Windows Qt of targets/windows/build"
linked_source=$(<"$qt_prefix/source-package")
named_source=$(sed -n -E 's/^ +(qtbase-opensource-src [^ ]+)$/\1/p' <<<"$notice")
[ "$named_source" = "$linked_source" ] ||
    fail "NOTICE.txt names the Qt source \"$named_source\", but statcalc.exe is linked against" \
        "the Qt in $qt_prefix, built from \"$linked_source\""
upstream=${linked_source#* }
upstream=${upstream%%[+~-]*}
exe_strings=$(strings -a "$exe")
[[ "$exe_strings" == *"Qt $upstream ("* ]] ||
    fail "statcalc.exe does not report Qt $upstream, the version of $linked_source"
[[ "$notice" == *targets/windows/build* ]] ||
    fail "NOTICE.txt does not say how to rebuild"

mkdir -p "$HOME"
fresh_wine_prefix
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Windows always has the Apps & features key; a fresh prefix does not.
wine reg add "$uninstall_key" /f </dev/null >/dev/null 2>&1 || fail "could not add $uninstall_key"
wineserver -w

user_dir=$WINEPREFIX/drive_c/users/$(id -un)
snapshot() {
    # The files, without the copy of itself that the uninstaller runs from the temporary folder
    # (users/NAME/Temp in Wine 8, users/NAME/AppData/Local/Temp in Wine 10) and leaves to the next
    # restart to delete, and the names of all registry keys but the one where winedbg, which
    # lists the processes here, keeps its settings.
    (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -not -path "./users/*/Temp/~nsu*" | sort)
    sed -n -E 's/^(\[.*\]) [0-9]+$/\1/p' "$WINEPREFIX"/*.reg |
        sed '/^\[Software\\\\Wine\\\\WineDbg\]$/d' | sort
}
snapshot >"$work/before"
# product_marks FILE...: the lines of the registry files FILE that name this product: its
# uninstall key, its program, its install folder, its name (user.reg writes non-ASCII as UTF-16
# escapes: 모라벨) or its app id. Not the bare word statcalc, which the user's name, and with it
# every path of the profile, may hold.
product_marks() {
    grep -n -i -F -e 'Uninstall\\statcalc]' -e 'statcalc.exe' -e 'Programs\\statcalc' \
        -e '\xbaa8\xb77c\xbca8' -e "$app_id" "$@"
}
if product_marks "$WINEPREFIX"/*.reg; then
    fail "the fresh prefix already names the program"
fi

wine "$installer" /S </dev/null >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "the silent install failed"; }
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
windows_dir="C:\\\\users\\\\$(id -un)\\\\AppData\\\\Local\\\\Programs\\\\statcalc"
for value in '"DisplayName"="\xbaa8\xb77c\xbca8"' "\"DisplayIcon\"=\"$windows_dir\\\\statcalc.exe,0\"" \
    '"DisplayVersion"="'"$version"'"' '"Publisher"="'"$publisher"'"' \
    "\"UninstallString\"=\"\\\"$windows_dir\\\\uninstall.exe\\\"\"" \
    "\"QuietUninstallString\"=\"\\\"$windows_dir\\\\uninstall.exe\\\" /S\""; do
    grep -q -x -F "$value" <<<"$entry" || fail "the uninstall entry lacks $value"
done

# Started from its Start menu entry, the program shows its window; asked to close (WM_CLOSE, as
# the window's close button does), it ends. Its exit status is MainWindowTest's to check: Wine 10's
# start reports 4 for whatever a shortcut started, so it is not waited for here.
cat >"$work/run.sh" <<'RUN'
set -euo pipefail
. "$3"
wine start /unix "$1" </dev/null >"$2/app.log" 2>&1
window=$(wait_for_window '^모라벨$') || { cat "$2/app.log"; fail "the window did not appear"; }
xdotool getwindowgeometry "$window"
close_program
RUN
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash "$work/run.sh" "$shortcut" \
    "$work" "$session" || fail "the program started from its Start menu entry did not show and close"
wineserver -w

# With the installed program running, neither a silent install over it nor a silent uninstall
# changes anything, and both end with 2. The uninstaller runs in place (_?=), as the copy in Temp
# that it hands over to does, so that its exit code is seen.
in_place="_?=C:\\users\\$(id -un)\\AppData\\Local\\Programs\\statcalc"
export installer install_dir shortcut uninstall_key in_place
cat >"$work/running.sh" <<'RUN'
set -euo pipefail
work=$1
. "$2"
# The installed files and their contents, the shortcut and the uninstall entry.
state() {
    (cd "$install_dir" && find . -type f -print0 | sort -z | xargs -0 sha256sum)
    [ ! -f "$shortcut" ] || echo "shortcut"
    wine reg query "$uninstall_key\\statcalc" </dev/null 2>&1 || true
}
# expect_refusal WHAT COMMAND...: COMMAND ends with 2 and changes nothing.
expect_refusal() {
    local what=$1 before after status=0
    shift
    before=$(state)
    "$@" </dev/null >"$work/refused.log" 2>&1 || status=$?
    [ "$status" = 2 ] || { cat "$work/refused.log"; fail "$what ended with $status, not 2"; }
    after=$(state)
    [ "$after" = "$before" ] ||
        fail "$what changed the installation: $(diff <(echo "$before") <(echo "$after") || true)"
    echo "$what: exit code 2, nothing changed"
}
wine "$install_dir/statcalc.exe" </dev/null >"$work/running.log" 2>&1 &
wait_for_window '^모라벨$' >/dev/null ||
    { cat "$work/running.log"; fail "the installed program did not start"; }
program_runs || fail "the installed program does not show in Wine's process list"
expect_refusal "a silent install over the running program" wine "$installer" /S
expect_refusal "a silent uninstall of the running program" \
    wine "$install_dir/uninstall.exe" /S "$in_place"

# Not silent, the installer goes past its pages (Next, Install) and asks the player to close the
# program, in a box of its own (the installer's window has the same title and a space).
# interactive_install: starts it and waits for that box.
interactive_install() {
    wine "$installer" </dev/null >"$work/asked.log" 2>&1 &
    setup=$!
    wait_for_window '^모라벨 설치 $' >/dev/null || fail "the installer's window did not appear"
    for _ in $(seq $((WINE_WAIT_POLLS / 2))); do
        ! xdotool search --name '^모라벨 설치$' >/dev/null 2>&1 || return 0
        xdotool key Return
        sleep 1
    done
    fail "the installer did not ask to close the running program"
}
# Cancelled, it ends with 2 and changes nothing.
before=$(state)
interactive_install
xdotool key Escape
status=0
wait "$setup" || status=$?
[ "$status" = 2 ] || fail "the installer cancelled at the box ended with $status, not 2"
[ "$(state)" = "$before" ] || fail "the installer cancelled at the box changed the installation"
echo "the installer asked to close the running program; cancelled: exit code 2, nothing changed"
# With the program closed, retry installs; the finish page starts the program again.
interactive_install
close_program
touch "$work/retried"
xdotool key Return
for _ in $(seq "$WINE_WAIT_POLLS"); do
    [ "$install_dir/uninstall.exe" -ot "$work/retried" ] || break
    sleep 0.5
done
[ "$install_dir/uninstall.exe" -nt "$work/retried" ] ||
    fail "the installer did not go on when retried with the program closed"
# Finish, once the finish page is there.
for _ in $(seq $((WINE_WAIT_POLLS / 2))); do
    kill -0 "$setup" 2>/dev/null || break
    xdotool key Return
    sleep 1
done
status=0
wait "$setup" || status=$?
[ "$status" = 0 ] || fail "the installer retried with the program closed ended with $status"
wait_for_window '^모라벨$' >/dev/null || fail "the finish page did not start the program"
close_program
echo "the installer asked to close the running program; retried once closed, it installed"
RUN
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash "$work/running.sh" "$work" \
    "$session" ||
    fail "the install and uninstall with the program running did not behave"
wineserver -w

# An uninstall that cannot remove a file (here held open by another program) ends with 2 and keeps
# the uninstaller, its entry and the shortcut, so that it can be run again.
x86_64-w64-mingw32-gcc-posix -municode -O2 -o "$work/HoldFile.exe" "$hold_file_source" ||
    fail "could not build HoldFile.exe"
held="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\statcalc\\licenses\\zlib.txt"
wine "$work/HoldFile.exe" "$held" </dev/null >"$work/hold.log" 2>&1 &
holder=$!
for _ in $(seq "$WINE_WAIT_POLLS"); do
    ! grep -q held "$work/hold.log" || break
    sleep 0.5
done
grep -q held "$work/hold.log" || fail "HoldFile.exe could not hold $held: $(cat "$work/hold.log")"
status=0
wine "$install_dir/uninstall.exe" /S "$in_place" </dev/null >"$work/partial.log" 2>&1 || status=$?
kill "$holder"
wait "$holder" || true
[ "$status" = 2 ] || fail "an uninstall that could not remove $held ended with $status, not 2"
[ -f "$install_dir/licenses/zlib.txt" ] || fail "the held file is gone"
[ -f "$install_dir/uninstall.exe" ] || fail "the uninstall that left a file removed the uninstaller"
[ -f "$shortcut" ] || fail "the uninstall that left a file removed the shortcut"
wine reg query "$uninstall_key\\statcalc" </dev/null >/dev/null 2>&1 ||
    fail "the uninstall that left a file removed its entry under Apps & features"
echo "an uninstall that could not remove a file: exit code 2, entry, uninstaller and shortcut kept"
wineserver -w

# Run again, the uninstall removes what is left.
wine "$install_dir/uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; fail "the silent uninstall failed"; }
# The uninstaller hands over to its copy in Temp and returns at once; the copy ends with the server.
wineserver -w
snapshot >"$work/after"
# What the uninstall left behind; Wine itself drops and adds keys of its own (NetworkCards) as it
# pleases, so only what is new counts.
left=$(comm -13 "$work/before" "$work/after")
[ -z "$left" ] || fail "the uninstall left behind: $left"
# Wine's own record of the host menu entries it made for the shortcut is Wine's, not the
# installer's.
if sed '/^\[Software\\\\Wine\\\\MenuFiles\]/,/^$/d' "$WINEPREFIX"/*.reg | product_marks; then
    fail "the registry still names the program"
fi
echo "zip, installer and uninstaller are complete"
