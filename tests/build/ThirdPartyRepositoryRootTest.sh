#!/usr/bin/env bash
# A Debian root made on a machine that also has a third party's apt repository, as most
# developers' machines do: the machine's own Debian entries plus a vendor's, in both formats, for
# the machine's release and signed with a keyring that exists nowhere. The root must be made from
# Debian's archive alone, hold none of the vendor's entries, and its apt must read its package
# lists. The sources are handed over as apt's own configuration (APT_CONFIG); the root goes into a
# cache folder of the test's own. It needs the network and takes about a minute. Run from the
# project folder PROJECT.
. "$(dirname "$0")/../support/strict.sh"
. "$(dirname "$0")/../support/fail.sh"
cd "$1"
work=$(mktemp -d)
export STATCALC_ROOT_CACHE=$work/cache/roots
. scripts/lib/debian-roots.sh
cleanup() {
    [ -z "${DEBIAN_ROOT_DIR:-}" ] || remove_debian_root
    rm -rf "$work"
}
trap cleanup EXIT

eval "$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d)"
etc=$work/etc
mkdir -p "$etc/sources.list.d"
[ ! -f "$list" ] || cp "$list" "$etc/sources.list"
cp -r "$parts". "$etc/sources.list.d/"
host=$(host_codename)
cat >"$etc/sources.list.d/vendor.sources" <<END
Types: deb
URIs: https://download.example.com/linux/debian
Suites: $host
Components: stable
Signed-By: /etc/apt/keyrings/vendor-that-is-not-there.asc
END
echo "deb [signed-by=/etc/apt/keyrings/vendor-that-is-not-there.gpg]" \
    "https://packages.example.org/debian $host main" >"$etc/sources.list.d/vendor.list"
cat >"$work/apt.conf" <<END
Dir::Etc::SourceList "$etc/sources.list";
Dir::Etc::SourceParts "$etc/sources.list.d";
END
export APT_CONFIG=$work/apt.conf

debian_root bookworm third-party || fail "no root was made beside the vendor's repository"
debian_root_is_made "$(debian_root_key bookworm)" || fail "the root $DEBIAN_ROOT_DIR is not complete"
sources=$(cat "$DEBIAN_ROOT_DIR/etc/apt/sources.list" "$DEBIAN_ROOT_DIR/etc/apt/sources.list.d/"*)
[[ $sources != *example* ]] || fail "the root's apt sources name the vendor:"$'\n'"$sources"
[[ $sources == *bookworm* ]] || fail "the root's apt sources name no bookworm:"$'\n'"$sources"
in_debian_root 'apt-get update -q' >"$work/update.log" 2>&1 ||
    { cat "$work/update.log"; fail "the root's apt cannot read its sources"; }
echo "PASS"
