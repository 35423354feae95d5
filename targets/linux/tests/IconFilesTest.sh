#!/usr/bin/env bash
# The rendered icon: five RGBA PNGs, and an .ico with the same five sizes at 32 bits, the
# 256-pixel entry stored as PNG.
. "$(dirname "$0")/../../../tests/support/strict.sh"
icons=$1

for size in 16 24 32 48 256; do
    kind=$(file --brief "$icons/statcalc-$size.png")
    [[ $kind == *"PNG image data, $size x $size, 8-bit/color RGBA"* ]] ||
        { echo "statcalc-$size.png is not a ${size}x$size RGBA PNG but: $kind"; exit 1; }
done

listing=$(icotool --list "$icons/statcalc.ico") ||
    { echo "icotool cannot read statcalc.ico"; exit 1; }
echo "$listing"
for size in 16 24 32 48 256; do
    grep -q -- "--width=$size --height=$size --bit-depth=32" <<<"$listing" ||
        { echo "the .ico has no ${size}x$size 32-bit image"; exit 1; }
done
[ "$(wc -l <<<"$listing")" -eq 5 ] || { echo "the .ico has other images than the five"; exit 1; }

# The fifth directory entry (bytes 6 + 4 * 16 on) holds its data offset at byte 12 of the entry.
offset=$(od -An -t u4 -j $((6 + 4 * 16 + 12)) -N 4 "$icons/statcalc.ico" | tr -d ' ')
magic=$(od -An -t x1 -j "$offset" -N 4 "$icons/statcalc.ico" | tr -d ' ')
[ "$magic" = 89504e47 ] ||
    { echo "the 256-pixel entry starts with $magic, not with PNG's 89504e47"; exit 1; }
echo "icon files are complete"
