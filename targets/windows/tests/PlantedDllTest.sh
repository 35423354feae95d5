#!/usr/bin/env bash
# A DLL planted beside statcalc.exe or the installer does not run. Beside each, for every DLL it
# may load that Windows does not protect as a KnownDLL, lies a DLL of that name built here: it
# exports the functions of Windows' own DLL and leaves a marker when it is loaded; Wine is told
# to prefer such native DLLs to its own. A control program that imports them plainly shows that
# this Wine does load them.
# - statcalc.exe loads none of them, and still starts and computes (the boss button with 5
#   points: the search steps 3, 4, 3, 4 and the result box).
# - The installer loads none beyond those that Wine itself loads into every program with the
#   installer's imports that makes a window: Wine 8's user32.dll imports version.dll, its
#   user32.dll and comctl32.dll load uxtheme.dll before the program's first instruction, and
#   Wine 10's user32.dll loads uxtheme.dll when the program makes its first window, each by name
#   and so from the program's folder first, which Windows' own do not. NSIS 3's stub restricts
#   the search to System32 as it starts, imports only KnownDLLs and comctl32.dll (which its
#   manifest takes from WinSxS) and loads the rest from System32 by full path.
set -euo pipefail
exe=$1
installer=$2
planted_source=$3
work=$(mktemp -d)
# A prefix and a home of the test's own before any Wine program runs, so that the exit trap can
# only ever stop this test's Wine.
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all LC_ALL=C.UTF-8
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/../../../tests/support/fail.sh"
. "$(dirname "$0")/FreshWinePrefix.sh"
. "$(dirname "$0")/KnownDlls.sh"
cc=x86_64-w64-mingw32-gcc-posix
mingw_lib=/usr/x86_64-w64-mingw32/lib

mkdir -p "$HOME"
fresh_wine_prefix

# The functions that MinGW-w64's import library of DLL NAME names, one a line (none without one).
functions_of() {
    local library=$mingw_lib/lib$1.a symbols
    [ -f "$library" ] || return 0
    symbols=$(x86_64-w64-mingw32-nm --defined-only "$library")
    awk '$2 == "T" { print $3 }' <<<"$symbols" | sort -u
}
# plant DIR NAME...: a planted DLL NAME.dll in DIR for each NAME, each built once.
plant() {
    local dir=$1 name
    shift
    mkdir -p "$dir" "$work/planted"
    for name in "$@"; do
        if [ ! -f "$work/planted/$name.dll" ]; then
            { echo EXPORTS; functions_of "$name" | sed 's/$/=plantedFunction/'; } >"$work/$name.def"
            "$cc" -shared -O2 -o "$work/planted/$name.dll" "$planted_source" "$work/$name.def" ||
                fail "could not build the planted $name.dll"
        fi
        cp "$work/planted/$name.dll" "$dir/"
    done
}
# The planted DLLs in DIR that were loaded, by name in lower case, one a line.
ran_in() {
    (cd "$1" && find . -maxdepth 1 -iname '*.dll.ran' -printf '%f\n') |
        sed 's/\.dll\.ran$//I' | tr '[:upper:]' '[:lower:]' | sort
}
# control DIR MANIFEST WINDOW DLL:FUNCTION...: a program DIR/control.exe with the application
# manifest MANIFEST (none if empty) that imports each FUNCTION from its DLL plainly, makes a window
# and closes it if WINDOW is "window", and ends.
control() {
    local dir=$1 manifest=$2 window=$3 pair declarations="" uses="" sources=("$work/control.c")
    local libraries=() body=""
    shift 3
    for pair in "$@"; do
        declarations+="__declspec(dllimport) void ${pair#*:}(void);"$'\n'
        uses+="(void*)&${pair#*:}, "
        libraries+=("-l${pair%%:*}")
    done
    if [ "$window" = window ]; then
        # In a file of its own, where windows.h does not meet the declarations above.
        printf '%s\n' '#include <windows.h>' 'void makeWindow(void) {' \
            '    DestroyWindow(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, 0, 0, 0, 0));' \
            '}' >"$work/window.c"
        declarations+="void makeWindow(void);"$'\n'
        body="makeWindow();"
        sources+=("$work/window.c")
        libraries+=(-luser32)
    fi
    printf '%sint main(void) { void* volatile used[] = {%s}; (void)used; %s return 0; }\n' \
        "$declarations" "$uses" "$body" >"$work/control.c"
    if [ -n "$manifest" ]; then
        echo "1 24 \"$manifest\"" >"$work/control.rc"
        x86_64-w64-mingw32-windres "$work/control.rc" -o "$work/control-rc.o" ||
            fail "could not compile the control program's manifest"
        sources+=("$work/control-rc.o")
    fi
    "$cc" -o "$dir/control.exe" "${sources[@]}" "${libraries[@]}" ||
        fail "could not build the control program"
}
overrides() { local IFS=,; echo "mscoree,mshtml=;$*=n,b"; }

# statcalc.exe: every DLL name it holds that is not a KnownDLL.
names=$({ strings -a "$exe"; strings -a -el "$exe"; } | sed -n -E 's/^([A-Za-z0-9_]+)\.dll$/\1/p' |
    tr '[:upper:]' '[:lower:]' | sort -u)
planted=()
for name in $names; do
    is_known_dll "$name" || planted+=("$name")
done
echo "DLLs that statcalc.exe names and Windows does not protect: ${planted[*]}"
[ "${#planted[@]}" -gt 0 ] || fail "found no DLL names in $exe"

plant "$work/control" "${planted[@]}"
pairs=()
for name in "${planted[@]}"; do
    function=$(functions_of "$name")
    [ -z "$function" ] || pairs+=("$name:${function%%$'\n'*}")
done
control "$work/control" "" none "${pairs[@]}"
WINEDLLOVERRIDES=$(overrides "${planted[@]}") wine "$work/control/control.exe" </dev/null \
    >"$work/control.log" 2>&1 || true
wineserver -w
expected=$(for name in "${planted[@]}"; do
    [ -z "$(functions_of "$name")" ] || echo "$name"
done | sort)
found=$(ran_in "$work/control")
[ "$found" = "$expected" ] ||
    fail "the control program loaded the planted [$found], not [$expected]: this Wine does not" \
        "prefer a DLL beside the program, so the test below would prove nothing" \
        "$(cat "$work/control.log")"

plant "$work/portable" "${planted[@]}"
cp "$exe" "$work/portable/statcalc.exe"
# Started, the program shows its window with the focus on the boss button; the keys type 5 into
# the points field (eleven fields on) and go back to the button to press it.
cat >"$work/compute.sh" <<'RUN'
set -euo pipefail
work=$1
. "$2"
wine "$work/portable/statcalc.exe" </dev/null >"$work/app.out" 2>"$work/app.err" &
program=$!
wait_for_window '^모라벨$' >/dev/null || { cat "$work/app.err"; fail "the window did not appear"; }
keys=()
for _ in $(seq 11); do keys+=(Tab); done
keys+=(5)
for _ in $(seq 11); do keys+=(shift+Tab); done
xdotool key --delay 50 "${keys[@]}" space
wait_for_window '^결과$' >/dev/null ||
    { cat "$work/app.err"; fail "no result box after the boss button"; }
# The box's OK, then the window's close button; the program ends with 0.
xdotool key Return
close_program
status=0
wait "$program" || status=$?
[ "$status" = 0 ] || { cat "$work/app.err"; fail "the program ended with $status"; }
RUN
WINEDLLOVERRIDES=$(overrides "${planted[@]}") WINEQT_FORCE_STDERR_LOGGING=1 \
    xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
    bash "$work/compute.sh" "$work" "$(dirname "$0")/WineSession.sh"
wineserver -w
found=$(ran_in "$work/portable")
[ -z "$found" ] || fail "statcalc.exe loaded the planted DLLs beside it: $found"
steps=$(tr -d '\r' <"$work/app.err" | grep -x -E '"[0-9]+"' || true)
[ "$steps" = $'"3"\n"4"\n"3"\n"4"' ] ||
    fail "statcalc.exe searched the steps [${steps//$'\n'/ }], not [\"3\" \"4\" \"3\" \"4\"];" \
        "its output: $(cat "$work/app.err")"
echo "statcalc.exe loaded no planted DLL and computed the steps ${steps//$'\n'/ }"

# The installer: the DLLs that the NSIS 3 stub loads itself, and its own imports that are not
# KnownDLLs.
headers=$(x86_64-w64-mingw32-objdump -p "$installer")
# One "dll:function" for each DLL that the installer imports, with the first function it imports
# by name. A member's line starts with a tab and its address; the name comes last, after the hint
# (Debian 12's binutils) or after the ordinal, "<none>", and the hint (Debian 13's).
imported=$(awk '/DLL Name:/ { dll = tolower($3); sub(/\.dll$/, "", dll) }
    dll != "" && /^\t[0-9a-f]+[\t ]/ && $NF ~ /^[A-Za-z_]/ && !seen[dll]++ { print dll ":" $NF }' \
    <<<"$headers")
[ -n "$imported" ] || fail "no function imported by name in the installer's import tables"
imports=$(cut -d : -f 1 <<<"$imported")
planted=(apphelp cryptbase dwmapi ntmarta oleacc propsys riched20 riched32 shfolder userenv uxtheme
    version)
for name in $imports; do
    is_known_dll "$name" || planted+=("$name")
done
echo "DLLs planted beside the installer: ${planted[*]}"
plant "$work/wine-own" "${planted[@]}"
# With the installer's manifest, which takes comctl32.dll from WinSxS.
wrestool -x --raw --type=24 "$installer" >"$work/setup.manifest" ||
    fail "the installer has no manifest"
mapfile -t imported_pairs <<<"$imported"
control "$work/wine-own" "$work/setup.manifest" window "${imported_pairs[@]}"
WINEDLLOVERRIDES=$(overrides "${planted[@]}") wine "$work/wine-own/control.exe" </dev/null \
    >"$work/wine-own.log" 2>&1 || true
wineserver -w
wine_own=$(ran_in "$work/wine-own")
echo "Wine's own DLLs load into every program with the installer's imports that makes a window:" \
    "[${wine_own//$'\n'/ }]"

plant "$work/setup" "${planted[@]}"
cp "$installer" "$work/setup/setup.exe"
WINEDLLOVERRIDES=$(overrides "${planted[@]}") wine "$work/setup/setup.exe" /S \
    '/D=C:\planted-test' </dev/null >"$work/setup.log" 2>&1 ||
    { cat "$work/setup.log"; fail "the installer failed beside the planted DLLs"; }
wineserver -w
[ -f "$WINEPREFIX/drive_c/planted-test/statcalc.exe" ] || fail "the installer installed nothing"
found=$(ran_in "$work/setup")
extra=$(comm -23 <(echo "$found") <(echo "$wine_own") | sed '/^$/d')
[ -z "$extra" ] || fail "the installer loaded the planted DLLs beside it: $extra"
echo "the installer loaded no planted DLL of its own (beside it ran: [${found//$'\n'/ }])"
