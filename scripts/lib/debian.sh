# Sourced by the scripts that build in a Debian root of their own: a minimal root of a given
# Debian release, made once with debootstrap and kept in the cache, so that what such a build
# installs (another release's toolchain, another architecture's libraries) never touches this
# machine's own packages. Needs root, as debootstrap and chroot do.
#
# Every command runs in a mount namespace of its own: the bind mounts into the root exist only
# for that command and vanish with it, however it ends, so nothing outside can ever delete or
# change files through them.

DEBIAN_ROOTS=${STATCALC_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/statcalc/roots}

# host_codename: the release of this machine (bookworm, trixie).
host_codename() {
    . /etc/os-release && echo "$VERSION_CODENAME"
}

# root_apt_sources SUITE ROOT: this machine's apt sources for Debian's own releases, turned to
# release SUITE, as ROOT's sources, so the root uses the machine's own mirror and nothing in the
# tree names one. Sources that do not follow the machine's release (third parties) are left out.
root_apt_sources() {
    local suite=$1 root=$2 host file
    host=$(host_codename)
    : >"$root/etc/apt/sources.list"
    : >"$root/etc/apt/sources.list.d/debian.sources"
    if [ -f /etc/apt/sources.list ]; then
        sed -n -E "s/^([[:space:]]*deb[[:space:]].*[[:space:]])$host(-[a-z]+)?([[:space:]])/\\1$suite\\2\\3/p" \
            /etc/apt/sources.list >>"$root/etc/apt/sources.list"
    fi
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v host="$host" -v suite="$suite" '
            function flush() {
                if (ours && enabled !~ /^[[:space:]]*no/)
                    printf "%s\n", body
                body = ""; enabled = ""; ours = 0
            }
            /^#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            /^Enabled:/ { enabled = substr($0, 9) }
            /^Suites:/ {
                ours = $0 ~ ("[[:space:]]" host "(-[a-z]+)?([[:space:]]|$)")
                gsub("[[:space:]]" host, " " suite)
            }
            { body = body $0 "\n" }
            END { flush() }
        ' "$file" >>"$root/etc/apt/sources.list.d/debian.sources"
    done
}

# debian_mirror: the first Debian mirror of this machine's apt sources.
debian_mirror() {
    local files=() file
    # Only the files that exist: awk stops at the first it cannot open, and a machine may have
    # only one of the two formats.
    for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
        [ -f "$file" ] && files+=("$file")
    done
    [ ${#files[@]} -gt 0 ] || return 0
    awk '/^URIs:/ && $2 !~ /security/ {print $2; exit} /^deb / && $2 !~ /security/ {print $2; exit}' \
        "${files[@]}"
}

# make_debian_root SUITE: makes the root $DEBIAN_ROOT of release SUITE anew; called with its
# lock held.
make_debian_root() {
    local suite=$1 mirror log=$DEBIAN_ROOT.debootstrap.log
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || { echo "no Debian mirror in this machine's apt sources" >&2; return 1; }
    ensure_packages debootstrap
    echo "Making a Debian $suite root in $DEBIAN_ROOT (once; the log is $log)"
    # An unfinished root from an interrupted run is never mounted outside a command's own
    # namespace, so it can be removed as it is.
    rm -rf --one-file-system "$DEBIAN_ROOT"
    debootstrap --variant=minbase "$suite" "$DEBIAN_ROOT" "$mirror" >"$log" 2>&1 ||
        { tail -n 20 "$log"; echo "debootstrap failed" >&2; return 1; }
    root_apt_sources "$suite" "$DEBIAN_ROOT"
    touch "$DEBIAN_ROOT/.complete"
}

# debian_root SUITE NAME PACKAGES...: sets DEBIAN_ROOT to the root NAME of release SUITE, making
# it first if there is none (about a minute), and installs what of PACKAGES it lacks, keeping no
# downloaded package files. A package named with an architecture (qtbase5-dev:arm64) adds that
# architecture to the root first.
debian_root() {
    local suite=$1 name=$2
    shift 2
    [ "$(id -u)" -eq 0 ] ||
        { echo "a Debian root needs root (for debootstrap, chroot and unshare)" >&2; return 1; }
    # Keeping the bind mounts private needs a / that is a mount point, which a plain chroot lacks;
    # there unshare would stop later with only "Invalid argument".
    mountpoint -q / || {
        echo "a Debian root keeps its mounts private, which needs / to be a mount point; here it" \
            "is not (a plain chroot?): run this on the machine itself, in a container or a VM" >&2
        return 1
    }
    DEBIAN_ROOT=$DEBIAN_ROOTS/$suite-$name
    mkdir -p "$DEBIAN_ROOTS"
    if [ ! -f "$DEBIAN_ROOT/.complete" ]; then
        # Under the lock that in_debian_root takes too: a second run that finds the root
        # unfinished waits for the one making it, instead of removing what it has made so far.
        (
            flock 9
            [ -f "$DEBIAN_ROOT/.complete" ] || make_debian_root "$suite"
        ) 9>"$DEBIAN_ROOT.lock" || return 1
    fi
    [ $# -eq 0 ] && return 0
    # The same check as ensure_packages, inside the root; apt runs only when something is missing.
    in_debian_root '
        missing=()
        for package in "$@"; do
            status=$(dpkg-query --show --showformat="\${db:Status-Status}" "$package" 2>/dev/null) ||
                true
            [ "$status" = installed ] || missing+=("$package")
        done
        [ ${#missing[@]} -eq 0 ] && exit 0
        for package in "${missing[@]}"; do
            case $package in
            *:all | *:any | *:native | *:"$(dpkg --print-architecture)") ;;
            *:*) dpkg --add-architecture "${package##*:}" ;;
            esac
        done
        echo "Installing in the root: ${missing[*]}"
        # An install that was cut short is finished first: apt refuses to work on a half-configured
        # root.
        dpkg --configure -a &&
            apt-get update -qq &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
                "${missing[@]}" >/dev/null &&
            apt-get clean' "$@"
}

# in_debian_root COMMAND [ARGS...]: runs the bash command line COMMAND (with ARGS as $1...) as
# root in $DEBIAN_ROOT, with this clone at /src (the working directory) and the cache folder at
# /cache. One command at a time per root.
in_debian_root() {
    local command=$1
    shift
    mkdir -p "$DEBIAN_ROOT/src" "$DEBIAN_ROOT/cache"
    cp /etc/resolv.conf "$DEBIAN_ROOT/etc/resolv.conf" 2>/dev/null || true
    flock "$DEBIAN_ROOT.lock" unshare --mount --propagation private bash -c '
        set -e
        root=$1 src=$2 cache=$3 command=$4
        shift 4
        mount --bind /proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --bind "$src" "$root/src"
        mount --bind "$cache" "$root/cache"
        exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            /bin/bash -c "set -euo pipefail; cd /src; $command" in_debian_root "$@"
    ' in_debian_root "$DEBIAN_ROOT" "$PWD" "$(dirname "$DEBIAN_ROOTS")" "$command" "$@"
}

# ensure_packages PACKAGES...: installs those of PACKAGES that are missing on this machine, and
# nothing else, so a second run costs nothing. Works as root or through sudo.
ensure_packages() {
    local missing=()
    local package status
    for package in "$@"; do
        status=$(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null) ||
            status=""
        [ "$status" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    # Another apt run (an unattended upgrade, a second script) may hold the lock for a while.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" apt-get "${wait_for_lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_for_lock[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
}

# installed_packages DPKG_DATABASE: name, version and architecture of every package installed in
# the system whose package database is DPKG_DATABASE (/var/lib/dpkg here, ROOT/var/lib/dpkg for a
# Debian root), one a line and sorted: read from the database itself, so that a record made from
# it names exactly what was there.
installed_packages() {
    dpkg-query --admindir="$1" --show \
        --showformat='${db:Status-Status} ${Package} ${Version} ${Architecture}\n' |
        awk '$1 == "installed" { print $2, $3, $4 }' | LC_ALL=C sort -u
}

# package_closure PACKAGES...: the same for PACKAGES and every package they depend on, as far as
# they are installed on this system: dependencies and pre-dependencies (every installed
# alternative, and what provides a virtual package), followed to the end; not recommendations.
# What a tool chain's output can depend on, for the records and for the cache keys of what it
# builds. A name's architecture qualifier (:any, :arm64) is not told apart.
package_closure() {
    local fields='${db:Status-Status}\t${Package}\t${Version}\t${Architecture}\t${Provides}'
    dpkg-query --show --showformat="$fields"'\t${Depends}, ${Pre-Depends}\n' |
        awk -F '\t' -v wanted="$*" '
            function names(list, into,    parts, i, name) {
                split(list, parts, / *[,|] */)
                for (i in parts) {
                    name = parts[i]
                    sub(/[ :].*/, "", name)
                    if (name != "") into[name] = 1
                }
            }
            $1 == "installed" {
                line[NR] = $2 " " $3 " " $4
                depends[NR] = $6
                holders[$2] = holders[$2] " " NR
                delete provided
                names($5, provided)
                for (name in provided) holders[name] = holders[name] " " NR
            }
            END {
                count = split(wanted, queue, " ")
                for (next_one = 1; next_one <= count; next_one++) {
                    name = queue[next_one]
                    sub(/:.*/, "", name)
                    if (name in seen) continue
                    seen[name] = 1
                    split(holders[name], ids, " ")
                    for (i in ids) {
                        if (ids[i] in listed) continue
                        listed[ids[i]] = 1
                        print line[ids[i]]
                        delete needed
                        names(depends[ids[i]], needed)
                        for (dependency in needed) queue[++count] = dependency
                    }
                }
            }' | LC_ALL=C sort -u
}

# debian_source_lists DIR: writes deb-src entries for every deb entry of this machine's apt
# sources into DIR/sources.list (one-line format) and DIR/sources.list.d/ (deb822 format), so the
# address of the mirror comes from the machine and never from the tree.
debian_source_lists() {
    local dir=$1 file
    mkdir -p "$dir/sources.list.d"
    : >"$dir/sources.list"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n -E 's/^[[:space:]]*deb([[:space:]]+)/deb-src\1/p' "$file" >>"$dir/sources.list"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # Stanzas of Types including "deb" become deb-src stanzas; everything else in them
        # (Signed-By, inline keys, options) is kept as it is.
        awk '
            function flush() {
                if (types ~ /(^|[[:space:]])deb([[:space:]]|$)/ && enabled !~ /^[[:space:]]*no/) {
                    print "Types: deb-src"
                    printf "%s", body
                    print ""
                }
                types = ""; enabled = ""; body = ""
            }
            /^#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            /^Types:/ { types = substr($0, 7); next }
            /^Enabled:/ { enabled = substr($0, 9) }
            { body = body $0 "\n" }
            END { flush() }
        ' "$file" >"$dir/sources.list.d/$(basename "$file")"
    done
}
