#!/usr/bin/env bash
# statcalc.exe is one file that needs only Windows' own DLLs, a GUI program (no console window),
# and carries the icon group IDI_ICON1 with its five images, the version resource with the
# project's version and names, and the manifest.
set -euo pipefail
exe=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q -E '^Subsystem[[:space:]]+00000002' <<<"$headers" || { echo "not a GUI program"; exit 1; }
# DLLs that every Windows since Vista has in System32.
system_dlls='advapi32 comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msvcrt netapi32 ole32
    oleaut32 shell32 shlwapi user32 userenv uxtheme version winmm ws2_32 wtsapi32'
imports=$(sed -n -E 's/^[[:space:]]*DLL Name: (.*)\.dll$/\1/ip' <<<"$headers" | tr 'A-Z' 'a-z')
echo "imports:" $imports
[ -n "$imports" ] || { echo "no imports found"; exit 1; }
for dll in $imports; do
    grep -qw "$dll" <<<"$system_dlls" || { echo "imports $dll.dll, not a Windows DLL"; exit 1; }
done

wrestool -x --type=14 --name=IDI_ICON1 "$exe" >"$work/icon.ico" ||
    { echo "no icon group IDI_ICON1"; exit 1; }
icons=$(icotool --list "$work/icon.ico")
echo "$icons"
for size in 16 24 32 48 256; do
    grep -q -- "--width=$size --height=$size --bit-depth=32" <<<"$icons" ||
        { echo "IDI_ICON1 has no ${size}x$size 32-bit image"; exit 1; }
done

wrestool -x --raw --type=16 --name=1 "$exe" >"$work/version.bin" ||
    { echo "no version resource"; exit 1; }
# The fixed part: the signature FEEF04BD, the structure version, then the file version as
# major.minor and patch.0 (little-endian words).
IFS=. read -r major minor patch <<<"$version"
fixed=$(od -An -v -tx1 "$work/version.bin" | tr -d ' \n')
fixed=${fixed#*bd04effe}
expected=$(printf '%02x00%02x00' "$minor" "$major")$(printf '0000%02x00' "$patch")
[ "${fixed:8:16}" = "$expected" ] || { echo "file version ${fixed:8:16}, not $version"; exit 1; }
strings=$(iconv -f UTF-16LE -t UTF-8 -c <"$work/version.bin" | tr '\0' '\n')
for field in "FileVersion $version" "ProductVersion $version" "ProductName 모라벨" \
    "OriginalFilename statcalc.exe" "CompanyName statcalc maintainers"; do
    name=${field%% *}
    value=${field#* }
    grep -A2 "$name\$" <<<"$strings" | grep -q -x -F "$value" ||
        { echo "version resource: no $name \"$value\""; exit 1; }
done
grep -q '^Copyright' <<<"$strings" || { echo "version resource: no copyright"; exit 1; }
grep -q 'calculator' <<<"$strings" || { echo "version resource: no description"; exit 1; }

manifest=$(wrestool -x --raw --type=24 --name=1 "$exe") || { echo "no manifest"; exit 1; }
for expected in 'level="asInvoker"' '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>' \
    '>PerMonitor</dpiAwareness>' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
    '{e2011457-1546-43c5-a5fe-008deee3d3f0}' "version=\"$version.0\""; do
    grep -q -F "$expected" <<<"$manifest" || { echo "manifest lacks $expected"; exit 1; }
done
echo "statcalc.exe is self-contained and carries its icon, version and manifest"
