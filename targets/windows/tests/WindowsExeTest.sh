#!/usr/bin/env bash
# statcalc.exe is one file that needs only Windows' own DLLs, a GUI program (no console window),
# that imports only KnownDLLs (every other DLL is delay-loaded, from System32 alone), and carries
# the icon group IDI_ICON1 with its five images, the version resource with the project's version
# and names, all tagged Korean, and the manifest.
set -euo pipefail
exe=$1
version=$2
publisher=$3
description=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../../../tests/support/fail.sh"
. "$(dirname "$0")/KnownDlls.sh"

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q -E '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not a GUI program"
imports=$(sed -n -E 's/^[[:space:]]*DLL Name: (.*)\.dll$/\1/ip' <<<"$headers" | tr '[:upper:]' '[:lower:]')
echo "imports: ${imports//$'\n'/ }"
[ -n "$imports" ] || fail "no imports found"
for dll in $imports; do
    is_known_dll "$dll" ||
        fail "imports $dll.dll, which Windows would look for beside the exe first; delay-load it" \
            "(targets/windows/DllSearch.cmake)"
done
# Each resource, as type/name/language.
resources=$(wrestool -l "$exe")
echo "$resources"
languages=$(sed -n -E 's/.*--language=([0-9]+).*/\1/p' <<<"$resources" | sort -u)
[ "$languages" = 1042 ] ||
    fail "resources tagged with the languages [${languages//$'\n'/ }], not Korean (1042)"

wrestool -x --type=14 --name=IDI_ICON1 "$exe" >"$work/icon.ico" || fail "no icon group IDI_ICON1"
icons=$(icotool --list "$work/icon.ico")
echo "$icons"
for size in 16 24 32 48 256; do
    grep -q -- "--width=$size --height=$size --bit-depth=32" <<<"$icons" ||
        fail "IDI_ICON1 has no ${size}x$size 32-bit image"
done

wrestool -x --raw --type=16 --name=1 "$exe" >"$work/version.bin" || fail "no version resource"
# The fixed part: the signature FEEF04BD, the structure version, then the file version as
# major.minor and patch.0 (little-endian words).
IFS=. read -r major minor patch <<<"$version"
fixed=$(od -An -v -tx1 "$work/version.bin" | tr -d ' \n')
fixed=${fixed#*bd04effe}
expected=$(printf '%02x00%02x00' "$minor" "$major")$(printf '0000%02x00' "$patch")
[ "${fixed:8:16}" = "$expected" ] || fail "file version ${fixed:8:16}, not $version"
strings=$(iconv -f UTF-16LE -t UTF-8 -c <"$work/version.bin" | tr '\0' '\n')
for field in "FileVersion|$version" "ProductVersion|$version" "ProductName|모라벨" \
    "OriginalFilename|statcalc.exe" "CompanyName|$publisher" "FileDescription|$description"; do
    name=${field%%|*}
    value=${field#*|}
    # The value follows its name within two lines (padding may come between).
    following=$(grep -A2 "$name\$" <<<"$strings" || true)
    grep -q -x -F "$value" <<<"$following" ||
        fail "version resource: no $name \"$value\" (found after $name: ${following//$'\n'/ | })"
done
grep -q "^Copyright (c) .* $publisher\$" <<<"$strings" ||
    fail "version resource: no copyright of $publisher"

manifest=$(wrestool -x --raw --type=24 --name=1 "$exe") || fail "no manifest"
for expected in 'level="asInvoker"' '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
    '>PerMonitor</dpiAwareness>' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
    '{e2011457-1546-43c5-a5fe-008deee3d3f0}' "version=\"$version.0\""; do
    grep -q -F "$expected" <<<"$manifest" || fail "manifest lacks $expected"
done
echo "statcalc.exe is self-contained and carries its icon, version and manifest"
