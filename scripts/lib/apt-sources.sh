# This machine's apt sources as apt reads them: which of their entries are Debian's own archive,
# turned into sources for another release (a Debian root's, or deb-src for the source packages),
# and the mirror a root is made from.

# host_codename: the release of this system (bookworm, trixie); inside a root, the root's.
host_codename() {
    . /etc/os-release && echo "$VERSION_CODENAME"
}

# The Origin of the Release files of Debian's own archive (the releases, their updates and
# security fixes, and the backports), as apt keeps them in its package lists.
DEBIAN_ARCHIVE_ORIGINS="Debian|Debian Backports"

# debian_sources WHAT SUITE TYPE: the enabled entries of this system's apt sources that are
# Debian's own archive and follow this system's release (its codename itself, or the codename's
# -security, -updates... suites), turned to release SUITE and to entries of TYPE (deb, or deb-src
# for the source packages).
# Third parties' entries stay on this machine only, whatever suite they name: another system
# (a Debian root, a private apt) has neither their keys nor any use for them.
#
# An entry is Debian's when its Signed-By names keyrings of debian-archive-keyring, which every
# Debian system has, or, when it names no keyring file (no Signed-By, fingerprints, an inline
# key), when the Release file apt last read for it says Debian's archive made it. An entry whose
# keyring is any other file is never Debian's: another system would lack that file.
#
# WHAT list prints the one-line entries (sources.list, *.list), deb822 the stanzas (*.sources),
# one per address, options kept, and mirror the first address that serves the release itself,
# from either format. The files, and the package lists, are those apt itself reads (APT_CONFIG
# and Dir::Etc apply); inside a root, the root's own.
debian_sources() {
    local what=$1 suite=$2 type=$3 list="" parts="" lists="" config file names files=() keyrings
    config=$(apt-config shell list Dir::Etc::SourceList/f parts Dir::Etc::SourceParts/d \
        lists Dir::State::Lists/d) || {
        echo "apt-config cannot read apt's configuration (above), so neither can apt" >&2
        return 1
    }
    eval "$config"
    # In the order apt reads them: the list, then the parts by name. Only the files that exist:
    # awk stops at the first it cannot open.
    [ ! -f "$list" ] || files=("$list")
    names=$(printf '%s\n' "$parts"*.list "$parts"*.sources | LC_ALL=C sort)
    mapfile -t names <<<"$names"
    for file in "${names[@]}"; do
        [ -f "$file" ] && files+=("$file")
    done
    [ ${#files[@]} -gt 0 ] || return 0
    keyrings=$(dpkg-query --listfiles debian-archive-keyring 2>/dev/null) || keyrings=""
    DEBIAN_KEYRINGS=$keyrings awk -v what="$what" -v host="$(host_codename)" -v suite="$suite" \
        -v type="$type" -v lists="${lists%/}" -v origins="^($DEBIAN_ARCHIVE_ORIGINS)\$" '
        BEGIN {
            split(ENVIRON["DEBIAN_KEYRINGS"], files, "\n")
            for (i in files) keyring[files[i]] = 1
            # What apt writes as %xx in the names of its list files.
            split("\\ 5c | 7c { 7b } 7d [ 5b ] 5d < 3c > 3e \" 22 ^ 5e ~ 7e _ 5f = 3d ! 21 @ 40" \
                " # 23 $ 24 % 25 & 26 * 2a", pairs, " ")
            for (i = 1; i < 40; i += 2) quoted[pairs[i]] = "%" pairs[i + 1]
        }

        # follows(SUITE): whether SUITE is the machine release or one of its suites.
        function follows(name) {
            return name == host || (index(name, host "-") == 1 &&
                substr(name, length(host) + 2) ~ /^[a-z]+$/)
        }

        # keyrings_verdict(SIGNED_BY): debian, foreign or unknown (no keyring file named).
        function keyrings_verdict(value,    items, count, i, debian) {
            if (value ~ /BEGIN PGP/) return "unknown"
            count = split(value, items, /[[:space:],]+/)
            for (i = 1; i <= count; i++) {
                if (items[i] !~ /^\//) continue
                if (!(items[i] in keyring)) return "foreign"
                debian = 1
            }
            return debian ? "debian" : "unknown"
        }

        # origin(URI, SUITE): the Origin of the Release file apt keeps for SUITE of URI, named
        # as apt names it: the address without scheme and user, some characters as %xx, and
        # every slash an underscore.
        function origin(uri, name,    path, file, i, c, line, found) {
            sub(/^[a-zA-Z0-9+.-]+:\/\//, "", uri)
            sub(/^[^\/@]*@/, "", uri)
            sub(/\/*$/, "/", uri)
            path = uri "dists/" name "/"
            file = ""
            for (i = 1; i <= length(path); i++) {
                c = substr(path, i, 1)
                file = file (c == "/" ? "_" : c in quoted ? quoted[c] : c)
            }
            found = ""
            for (i = 1; i <= 2 && found == ""; i++) {
                path = lists "/" file (i == 1 ? "InRelease" : "Release")
                while (found == "" && (getline line <path) > 0) {
                    if (line ~ /^-----BEGIN PGP SIGNATURE/) break
                    if (line ~ /^Origin:/) { sub(/^Origin:[[:space:]]*/, "", line); found = line }
                }
                close(path)
            }
            return found
        }

        # debian(URI, SUITE, VERDICT): whether this entry is of Debian and follows the release.
        function debian(uri, name, verdict) {
            if (!follows(name)) return 0
            if (verdict == "unknown") return origin(uri, name) ~ origins
            return verdict == "debian"
        }

        # turned(SUITE): SUITE for the release asked for.
        function turned(name) {
            return suite substr(name, length(host) + 1)
        }

        function note_mirror(uri, name) {
            if (name == host && mirror == "") mirror = uri
        }

        FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }

        # deb [OPTIONS] URI SUITE COMPONENTS...; the options may hold spaces.
        !deb822 {
            if ($1 != "deb") next
            i = 2
            options = ""
            if ($i ~ /^\[/) {
                for (; i < NF; i++) {
                    options = options " " $i
                    if ($i ~ /\]$/) break
                }
                i++
            }
            signed = ""
            count = split(options, items, /[][[:space:]]+/)
            for (j = 1; j <= count; j++)
                if (tolower(items[j]) ~ /^signed-by=/) signed = substr(items[j], 11)
            if (!debian($i, $(i + 1), keyrings_verdict(signed))) next
            note_mirror($i, $(i + 1))
            if (what != "list") next
            $(i + 1) = turned($(i + 1))
            $1 = type
            print
            next
        }

        # A deb822 stanza: its fields by their lowercase names, each with its text as written
        # (continuation lines too) and its value.
        /^#/ { next }
        /^[[:space:]]*$/ { flush(); next }
        /^[[:space:]]/ { text[field] = text[field] $0 "\n"; value[field] = value[field] "\n" $0; next }
        {
            field = tolower(substr($0, 1, index($0, ":") - 1))
            order[++fields] = field
            text[field] = $0 "\n"
            value[field] = substr($0, index($0, ":") + 1)
        }

        function flush(    enabled, verdict, rest, i, uris, suites, u, s, turned_suites) {
            enabled = tolower(value["enabled"])
            gsub(/[[:space:]]/, "", enabled)
            if (fields && (" " value["types"] " ") ~ /[[:space:]]deb[[:space:]]/ &&
                enabled !~ /^(no|false|without|off|disable|0)$/) {
                verdict = keyrings_verdict(value["signed-by"])
                rest = ""
                for (i = 1; i <= fields; i++)
                    if (order[i] !~ /^(types|uris|suites|enabled)$/) rest = rest text[order[i]]
                split(value["uris"], uris, /[[:space:]]+/)
                split(value["suites"], suites, /[[:space:]]+/)
                for (u = 1; u in uris; u++) {
                    if (uris[u] == "") continue
                    turned_suites = ""
                    for (s = 1; s in suites; s++) {
                        if (suites[s] == "" || !debian(uris[u], suites[s], verdict)) continue
                        note_mirror(uris[u], suites[s])
                        turned_suites = turned_suites " " turned(suites[s])
                    }
                    if (turned_suites != "" && what == "deb822")
                        printf "Types: %s\nURIs: %s\nSuites:%s\n%s\n", type, uris[u],
                            turned_suites, rest
                }
            }
            for (i = 1; i <= fields; i++) { delete text[order[i]]; delete value[order[i]] }
            fields = 0
        }

        END {
            flush()
            if (what == "mirror" && mirror != "") print mirror
        }
    ' "${files[@]}"
}

# write_debian_sources DIR SUITE TYPE: what debian_sources gives in both formats, as the apt
# source lists DIR/sources.list and DIR/sources.list.d/debian.sources, so that the mirror's
# address always comes from the machine and never from the tree.
write_debian_sources() {
    local dir=$1 suite=$2 type=$3
    mkdir -p "$dir/sources.list.d"
    debian_sources list "$suite" "$type" >"$dir/sources.list" &&
        debian_sources deb822 "$suite" "$type" >"$dir/sources.list.d/debian.sources"
}

# debian_source_lists DIR: deb-src entries for every Debian deb entry of this system's apt
# sources, into DIR/sources.list (one-line format) and DIR/sources.list.d/ (deb822 format).
debian_source_lists() {
    write_debian_sources "$1" "$(host_codename)" deb-src
}

# debian_mirror: the first address of Debian's archive in this machine's apt sources that serves
# its release itself (the one a root is made from; the security and updates suites only add to
# it).
debian_mirror() {
    debian_sources mirror "$(host_codename)" deb
}
