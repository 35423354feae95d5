#!/usr/bin/env bash
# WindowsResourceTest.sh SCRIPT WINDRES: the Windows resource script SCRIPT compiles with the
# resource compiler WINDRES and carries the icon group IDI_ICON1 with its five images.
. "$(dirname "$0")/../../../tests/support/strict.sh"
script=$1 windres=$2
res=$(mktemp --suffix=.res)
trap 'rm -f "$res"' EXIT

(cd "$(dirname "$script")" &&
    "$windres" --preprocessor=cpp -i "$(basename "$script")" -O res -o "$res") ||
    { echo "$windres cannot compile $script"; exit 1; }
decompiled=$("$windres" -i "$res" -O rc) ||
    { echo "$windres cannot read back what it compiled"; exit 1; }
group=$(grep -A8 '^"IDI_ICON1" 14 /\* RT_GROUP_ICON \*/' <<<"$decompiled") ||
    { echo "no icon group IDI_ICON1 among the resources:"; head -n 40 <<<"$decompiled"
        exit 1; }
echo "$group"
grep -q "Has 5 elements" <<<"$group" || { echo "IDI_ICON1 does not have five images"; exit 1; }
# Width and height as octal bytes: 16, 24, 32, 48, and 0 for 256.
for size in '\\020\\020' '\\030\\030' '\\040\\040' '\\060\\060' '\\000\\000'; do
    grep -q "\"$size\\\\000\\\\000\", 1, 32," <<<"$group" ||
        { echo "IDI_ICON1 lacks the 32-bit image $size"; exit 1; }
done
echo "IDI_ICON1 is complete"
