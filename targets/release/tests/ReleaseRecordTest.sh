#!/usr/bin/env bash
# ReleaseRecordTest RECORD [ROOTS]: the release record lists, for each Debian root it names, every
# package installed there and nothing else, as the root's own package database (ROOTS/NAME, by
# default the scripts' cache of roots) has them, with the archive state of its package lists; and
# the package of each compiler and linker it names is listed, in that version, for the system
# that file was built in (this machine's database for "on this machine").
set -euo pipefail
record=$1
cd "$(dirname "$0")/../../.."
. scripts/lib/debian-roots.sh
roots=${2:-$DEBIAN_ROOTS_CACHE}
. tests/support/fail.sh

# database_packages STATUS: "name version architecture" of each installed package of the dpkg
# status file STATUS, read without dpkg.
database_packages() {
    awk '/^Package:/ { package = $2 } /^Version:/ { version = $2 } /^Architecture:/ { arch = $2 }
        /^Status:/ { installed = $NF == "installed" }
        /^$/ { if (installed) print package, version, arch; installed = 0 }
        END { if (installed) print package, version, arch }' "$1" | LC_ALL=C sort
}

# section HEADING FIRST: the lines of the record after the line FIRST that follows the line
# HEADING, up to the next empty line.
section() {
    awk -v heading="$1" -v first="$2" '
        $0 == heading { in_section = 1; next }
        in_section && $0 == first { listing = 1; next }
        listing && (/^$/ || /:$/) { exit }
        listing { print }' "$record"
}

root_names=$(sed -n -E 's/^The Debian root ([^ ]+) \(scripts\/lib\/debian-roots.sh\):$/\1/p' "$record")
[ -n "$root_names" ] || fail "the record names no Debian root"
for name in $root_names; do
    [ -f "$roots/$name/var/lib/dpkg/status" ] || fail "no root $name in $roots"
    heading="The Debian root $name (scripts/lib/debian-roots.sh):"
    listed=$(section "$heading" "Debian packages, all that it holds:" | LC_ALL=C sort)
    actual=$(database_packages "$roots/$name/var/lib/dpkg/status")
    [ "$listed" = "$actual" ] || {
        diff <(echo "$listed") <(echo "$actual") | head -n 20 || true
        fail "the record's packages of $name (<) are not those of the root (>)"
    }
    dates=$(section "$heading" "Debian archive state of its package lists:")
    [ -n "$dates" ] || fail "the record gives no archive state for $name"
    echo "root $name: $(wc -l <<<"$actual") packages as recorded; archive state: ${dates//$'\n'/ }"
done

# Each file's entry ("FILES: in the Debian root NAME..." or "FILES: on this machine...") and the
# "WHAT FILE: PACKAGE VERSION ARCHITECTURE" lines of its tools below it.
machine=$(database_packages /var/lib/dpkg/status)
built=$(awk '/^Built where and with what:$/ { built = 1; next }
    built && /^$/ { exit }
    built && /^[^ ]/ { where = $0; sub(/^[^:]*: /, "", where) }
    built && /^  / { sub(/^ */, ""); print where "|" $0 }' "$record")
while IFS='|' read -r where tool; do
    case $where in
    "in the Debian root "*) name=${where#in the Debian root }; name=${name%%[ ,]*}
        packages=$(database_packages "$roots/$name/var/lib/dpkg/status") ;;
    "on this machine"*) packages=$machine ;;
    *) fail "built neither in a root nor on this machine: $where" ;;
    esac
    package=${tool##*: }
    grep -qxF -- "$package" <<<"$packages" || fail "$tool: not installed where it built ($where)"
    echo "built $where: $tool"
done <<<"$built"
echo "the record lists each root's packages and the packages of the tools"
