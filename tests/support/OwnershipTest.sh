#!/usr/bin/env bash
# OwnershipTest.sh USER PATH...: fails, naming the first 20, if anything in the PATHs (those that
# exist) belongs to another user than USER or to another group than USER's own. A build that
# leaves such files behind cannot be cleaned, rebuilt or removed by the one who ran it.
. "$(dirname "$0")/strict.sh"

user=$1
shift
group=$(id -gn "$user")
paths=()
for path in "$@"; do
    [ ! -e "$path" ] || paths+=("$path")
done
[ ${#paths[@]} -gt 0 ] || { echo "ownership: none of $* exists"; exit 0; }
found=$(mktemp "${TMPDIR:-/tmp}/ownership.XXXXXX")
trap 'rm -f "$found"' EXIT
# Mount points inside are other file systems (a root's /proc while a command runs in it): not the
# build's files. Nor is a clone's .git, which the scripts never write to, and whose objects a local
# clone shares (hard links) with the repository it came from, with that one's owner.
find "${paths[@]}" -xdev -name .git -prune -o \( ! -user "$user" -o ! -group "$group" \) \
    -printf '%u:%g %p\n' >"$found"
count=$(wc -l <"$found")
if [ "$count" -gt 0 ]; then
    echo "FAILED: $count files in ${paths[*]} belong to another user than $user:$group:" >&2
    head -n 20 "$found" >&2
    exit 1
fi
echo "ownership: everything in ${paths[*]} belongs to $user:$group"
