#!/usr/bin/env bash
# When debian_root (scripts/lib/debian-roots.sh) makes a root anew: a root is kept while it is
# asked for with the same release and packages (in any order), and made anew, under the same name
# and with nothing of the old one left, when the packages change or the root is of the earlier
# format. mmdebstrap is replaced by a made-up one that hands over a root with only a package
# database listing every package the test names as installed, so that nothing is downloaded and
# apt never runs: the test needs neither the network nor a minute. Run from the project folder
# PROJECT.
. "$(dirname "$0")/../support/strict.sh"
. "$(dirname "$0")/../support/fail.sh"
cd "$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export STATCALC_ROOT_CACHE=$scratch/roots
. scripts/lib/debian-roots.sh
debian_root_preflight || fail "this user cannot make Debian roots here"

# The made-up root, as a tar stream on the standard output like mmdebstrap's, with in its file
# made-up how many roots were made so far (counted in a file: the root is made in a subshell).
# The test's folder is not called work, which make_debian_root has as a local of its own.
echo 0 >"$scratch/roots-made"
mmdebstrap() {
    local tree=$scratch/tree
    rm -rf "$tree"
    mkdir -p "$tree/var/lib/dpkg" "$tree/etc/apt"
    local package
    for package in base-files make-believe-a make-believe-b; do
        printf 'Package: %s\nStatus: install ok installed\nArchitecture: all\nVersion: 1\n\n' \
            "$package"
    done >"$tree/var/lib/dpkg/status"
    echo $(($(cat "$scratch/roots-made") + 1)) >"$scratch/roots-made"
    cp "$scratch/roots-made" "$tree/made-up"
    tar --directory="$tree" --create .
}
# Any address: the made-up mmdebstrap fetches nothing.
debian_mirror() {
    echo "http://mirror.invalid/debian"
}

# root_row NAME EXPECTED_ROOT PACKAGES...: asks for the root with PACKAGES and checks that it is
# the EXPECTED_ROOT-th made, and that the cache holds that root alone.
root_row() {
    local name=$1 expected=$2
    shift 2
    echo "Row $name"
    debian_root bookworm key-test "$@" >"$scratch/out" 2>&1 ||
        { cat "$scratch/out"; fail "row $name: debian_root failed"; }
    [ "$(cat "$DEBIAN_ROOT_DIR/made-up")" = "$expected" ] ||
        fail "row $name: the root is number $(cat "$DEBIAN_ROOT_DIR/made-up") made, not $expected"
    local roots
    roots=$(cd "$DEBIAN_ROOTS_CACHE" && find . -mindepth 1 -maxdepth 1 -type d)
    [ "$roots" = ./bookworm-key-test ] || fail "row $name: the cache holds"$'\n'"$roots"
}

root_row first-asked-for 1 make-believe-a
root_row same-packages-kept 1 make-believe-a
root_row other-packages-made-anew 2 make-believe-a make-believe-b
# A file of the user's in the root: kept with the root, gone with it.
touch "$DEBIAN_ROOT_DIR/left-behind"
root_row same-packages-in-another-order-kept 2 make-believe-b make-believe-a
[ -e "$DEBIAN_ROOT_DIR/left-behind" ] || fail "the kept root lost a file"
root_row fewer-packages-made-anew 3 make-believe-b
[ ! -e "$DEBIAN_ROOT_DIR/left-behind" ] || fail "a file of the old root is in the new one"
key=$(cat "$DEBIAN_ROOT_DIR/.key")
[[ $key == *"suite: bookworm"* && $key == *"packages: make-believe-b"* ]] ||
    fail "the key file does not record the root's inputs:"$'\n'"$key"

# A root of the earlier format, marked by a .made file and without a key.
rm "$DEBIAN_ROOT_DIR/.key"
echo "mmdebstrap --mode=unshare, owned by its user, 1" >"$DEBIAN_ROOT_DIR/.made"
root_row earlier-format-made-anew 4 make-believe-b
[ ! -e "$DEBIAN_ROOT_DIR/.made" ] || fail "the earlier format's mark is still in the new root"
echo "PASS"
