#!/usr/bin/env bash
# The reader of this machine's apt sources (debian_sources in scripts/lib/apt-sources.sh) over
# sample sources folders, one a row: what it gives a Debian root in either format, and the mirror a root
# is made from. Each row has its own sources folder and package lists, handed to the reader as
# apt's own configuration (APT_CONFIG); in the samples @HOST@ stands for this machine's release
# and @KEYRING@ for the keyring of debian-archive-keyring that holds all of Debian's archive keys
# (its name differs between releases). Run from the project folder PROJECT.
. "$(dirname "$0")/../support/strict.sh"
. "$(dirname "$0")/../support/fail.sh"
cd "$1"
. scripts/lib/apt-sources.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
host=$(host_codename)
keyring=""
for file in $(dpkg-query --listfiles debian-archive-keyring); do
    [[ $file != /usr/share/keyrings/debian-archive-keyring.* ]] || keyring=$file
done
[ -n "$keyring" ] || fail "debian-archive-keyring holds no /usr/share/keyrings/debian-archive-keyring.*"
etc=$work/etc lists=$work/lists
cat >"$work/apt.conf" <<END
Dir::Etc::SourceList "$etc/sources.list";
Dir::Etc::SourceParts "$etc/sources.list.d";
Dir::State::Lists "$lists";
END
export APT_CONFIG=$work/apt.conf

# row NAME: starts a row with an empty sources folder and no package lists.
row() {
    name=$1
    echo "Row $name"
    rm -rf "$etc" "$lists"
    mkdir -p "$etc/sources.list.d" "$lists"
}

# sources FILE: the sources file FILE of the row's folder, from the standard input.
sources() {
    sed "s/@HOST@/$host/g; s|@KEYRING@|$keyring|g" >"$etc/$1"
}

# release FILE ORIGIN: the package lists hold the Release file FILE (named as apt names it),
# signed inline as InRelease files are, made by ORIGIN.
release() {
    printf '%s\n' "-----BEGIN PGP SIGNED MESSAGE-----" "Hash: SHA512" "" "Origin: $2" \
        "Label: $2" "Codename: $host" "-----BEGIN PGP SIGNATURE-----" "" \
        "-----END PGP SIGNATURE-----" >"$lists/${1//@HOST@/$host}"
}

# expect WHAT: what the reader gives for WHAT (list and deb822 for the suite forky and deb-src
# entries, mirror) must be the standard input.
expect() {
    local wanted actual
    wanted=$(sed "s/@HOST@/$host/g; s|@KEYRING@|$keyring|g")
    actual=$(debian_sources "$1" forky deb-src)
    [ "$actual" = "$wanted" ] ||
        fail "row $name, $1: the reader gives"$'\n'"$actual"$'\n'"instead of"$'\n'"$wanted"
}

row deb822-with-vendor-of-same-suite
sources sources.list.d/debian.sources <<'END'
Types: deb
# A comment inside a stanza
URIs: http://mirror-one.example/debian
Suites: @HOST@ @HOST@-updates
Components: main
Signed-By: @KEYRING@

Types: deb
URIs: http://mirror-one.example/debian-security
Suites: @HOST@-security
Components: main
Signed-By: @KEYRING@
END
sources sources.list.d/docker.sources <<'END'
Types: deb
URIs: https://download.example.com/linux/debian
Suites: @HOST@
Components: stable
Signed-By: /etc/apt/keyrings/example.asc
END
expect list </dev/null
expect deb822 <<'END'
Types: deb-src
URIs: http://mirror-one.example/debian
Suites: forky forky-updates
Components: main
Signed-By: @KEYRING@

Types: deb-src
URIs: http://mirror-one.example/debian-security
Suites: forky-security
Components: main
Signed-By: @KEYRING@
END
expect mirror <<<"http://mirror-one.example/debian"

row one-line-told-by-release-origin
sources sources.list <<'END'
# deb http://mirror-one.example/debian @HOST@ contrib
deb http://mirror-one.example/debian @HOST@ main
deb-src http://mirror-one.example/debian @HOST@ main
deb http://mirror-security.example/debian-security @HOST@-security main
deb http://mirror-one.example/debian @HOST@-updates main
deb http://mirror-one.example/debian sid main
END
sources sources.list.d/vendor.list <<'END'
deb [arch=amd64 signed-by=/usr/share/keyrings/vendor.gpg] https://download.example.com/linux/debian @HOST@ stable
deb https://packages.example.org/apt @HOST@ main
deb https://unread.example.net/debian @HOST@-updates main
END
release mirror-one.example_debian_dists_@HOST@_InRelease Debian
release mirror-security.example_debian-security_dists_@HOST@-security_InRelease Debian
release mirror-one.example_debian_dists_@HOST@-updates_InRelease Debian
release mirror-one.example_debian_dists_sid_InRelease Debian
release download.example.com_linux_debian_dists_@HOST@_InRelease Debian
release packages.example.org_apt_dists_@HOST@_InRelease Example
expect list <<'END'
deb-src http://mirror-one.example/debian forky main
deb-src http://mirror-security.example/debian-security forky-security main
deb-src http://mirror-one.example/debian forky-updates main
END
expect deb822 </dev/null
expect mirror <<<"http://mirror-one.example/debian"

row one-line-options-and-unsigned-release-file
sources sources.list <<'END'
deb [ arch=amd64 signed-by=@KEYRING@ ] http://mirror-one.example/debian @HOST@ main
deb [arch=amd64] http://cache_host:3142/debian @HOST@-updates main
deb [trusted=yes] http://local.example.org/debian/ @HOST@-backports main
END
# A mirror without an inline signature, behind a proxy whose name apt writes with %5f.
printf 'Origin: Debian Backports\n' >"$lists/local.example.org_debian_dists_${host}-backports_Release"
release cache%5fhost:3142_debian_dists_@HOST@-updates_InRelease Debian
expect list <<'END'
deb-src [ arch=amd64 signed-by=@KEYRING@ ] http://mirror-one.example/debian forky main
deb-src [arch=amd64] http://cache_host:3142/debian forky-updates main
deb-src [trusted=yes] http://local.example.org/debian/ forky-backports main
END

row disabled-and-not-binary
sources sources.list.d/debian.sources <<'END'
Types: deb
URIs: http://disabled.example.org/debian
Suites: @HOST@
Components: main
Enabled: no
Signed-By: @KEYRING@

Types: deb-src
URIs: http://source-only.example.org/debian
Suites: @HOST@
Components: main
Signed-By: @KEYRING@

types: deb deb-src
uris: http://mirror-one.example/debian
suites: @HOST@
components: main
enabled: yes
signed-by: @KEYRING@
END
expect deb822 <<'END'
Types: deb-src
URIs: http://mirror-one.example/debian
Suites: forky
components: main
signed-by: @KEYRING@
END
expect mirror <<<"http://mirror-one.example/debian"

row several-mirrors
sources sources.list.d/a-security.sources <<'END'
Types: deb
URIs: http://mirror-security.example/debian-security
Suites: @HOST@-security
Components: main
Signed-By: @KEYRING@
END
sources sources.list.d/b-mirrors.sources <<'END'
Types: deb
URIs: http://ftp.one.example/debian
 http://ftp.two.example/debian
Suites: @HOST@
Components: main contrib
Signed-By: @KEYRING@
END
sources sources.list.d/c-more.list <<'END'
deb http://ftp.three.example/debian @HOST@ main
END
release ftp.three.example_debian_dists_@HOST@_InRelease Debian
expect deb822 <<'END'
Types: deb-src
URIs: http://mirror-security.example/debian-security
Suites: forky-security
Components: main
Signed-By: @KEYRING@

Types: deb-src
URIs: http://ftp.one.example/debian
Suites: forky
Components: main contrib
Signed-By: @KEYRING@

Types: deb-src
URIs: http://ftp.two.example/debian
Suites: forky
Components: main contrib
Signed-By: @KEYRING@
END
expect list <<<"deb-src http://ftp.three.example/debian forky main"
expect mirror <<<"http://ftp.one.example/debian"

row inline-key-and-vendor-suites
sources sources.list.d/debian.sources <<'END'
Types: deb
URIs: http://mirror-one.example/debian
Suites: @HOST@
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZxxxxxx
 -----END PGP PUBLIC KEY BLOCK-----
END
sources sources.list.d/vendors.sources <<'END'
Types: deb
URIs: https://packages.cloud.example.com/apt
Suites: cloud-sdk-@HOST@ @HOST@
Components: main
Signed-By: @KEYRING@ /usr/share/keyrings/cloud.gpg

Types: deb
URIs: https://deb.example.com/node_20.x
Suites: nodistro
Components: main
Signed-By: @KEYRING@
END
release mirror-one.example_debian_dists_@HOST@_InRelease Debian
expect deb822 <<'END'
Types: deb-src
URIs: http://mirror-one.example/debian
Suites: forky
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEZxxxxxx
 -----END PGP PUBLIC KEY BLOCK-----
END
expect mirror <<<"http://mirror-one.example/debian"

row no-debian-entry
sources sources.list.d/vendor.sources <<'END'
Types: deb
URIs: https://download.example.com/linux/debian
Suites: @HOST@
Components: stable
END
release download.example.com_linux_debian_dists_@HOST@_InRelease Docker
expect list </dev/null
expect deb822 </dev/null
expect mirror </dev/null
echo "PASS"
