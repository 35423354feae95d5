#!/usr/bin/env bash
# QtResourceTimesTest QT_PREFIX: every resource entry in the libraries of the Windows Qt carries the
# Qt source's own date (QT_PREFIX/source-date-epoch), whatever command built it. Qt's resource
# compiler stores in each entry of a resource tree (qt_resource_struct) a time: the caller's
# SOURCE_DATE_EPOCH when one reaches it, else the file's; a time of the build's caller would make
# the exe depend on how its Qt was first built, which the Qt's cache key does not cover.
# Qt is compiled with one section per object, so each tree is a section of its own, padded; its
# entries are 22 bytes each, the last 8 the time in milliseconds, big-endian, and the first
# entry is the root folder, whose descendants' count follows from the folders' child counts.
set -euo pipefail
prefix=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../../../tests/support/fail.sh"
section='.rdata$_ZL18qt_resource_struct'
date=$(cat "$prefix/source-date-epoch") || fail "the Qt in $prefix records no source date"

trees=0
find "$prefix/lib" "$prefix/plugins" -name 'lib*.a' -print0 >"$work/libraries"
while IFS= read -r -d '' library; do
    # objdump -h names each member of the archive, then its sections.
    members=$(x86_64-w64-mingw32-objdump -h "$library" | awk -v section="$section" '
        / file format / { member = $1; sub(/:$/, "", member) }
        $2 == section { print member }' | sort -u)
    for member in $members; do
        mkdir -p "$work/objects"
        (cd "$work/objects" && x86_64-w64-mingw32-ar x "$library" "$member")
        x86_64-w64-mingw32-objcopy -O binary --only-section="$section" "$work/objects/$member" \
            "$work/tree"
        entries=$(od -A n -v -t u1 "$work/tree" | awk -v expected="$date" '
            function number(at, width,    value, i) {
                for (i = 0; i < width; i++) value = value * 256 + byte[at + i]
                return value
            }
            { for (i = 1; i <= NF; i++) byte[size++] = $i }
            END {
                count = 1
                for (entry = 0; entry < count; entry++) {
                    at = entry * 22
                    if (at + 22 > size) { print "a tree cut short at entry " entry; exit }
                    # A folder (flag 2) names its children: how many, and the first one.
                    if (int(number(at + 4, 2) / 2) % 2 == 1 &&
                        number(at + 10, 4) + number(at + 6, 4) > count)
                        count = number(at + 10, 4) + number(at + 6, 4)
                    time = number(at + 14, 8)
                    if (time != expected * 1000) {
                        print "entry " entry " has the time " time
                        exit
                    }
                }
                print "ok " count
            }')
        case $entries in
        ok*) echo "$(basename "$library")($member): ${entries#ok } entries of the source's date" ;;
        *) fail "$(basename "$library")($member): $entries, not the source's date $date * 1000" \
            "(did SOURCE_DATE_EPOCH or QT_RCC_SOURCE_DATE_OVERRIDE reach the Qt build?)" ;;
        esac
        trees=$((trees + 1))
        rm -rf "$work/objects" "$work/tree"
    done
done <"$work/libraries"
[ "$trees" -gt 0 ] || fail "no resource tree found in the libraries of $prefix"
echo "$trees resource trees, all of the Qt source's date"
