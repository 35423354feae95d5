# The one Debian library of the scripts: this machine's apt sources, its packages (ensure_packages,
# installed_packages, package_closure) and the Debian roots the cross and browser builds run in.
#
# A Debian root is a minimal system of a given Debian release, made once with mmdebstrap and kept
# in the user's cache, so that what such a build installs (another release's toolchain, another
# architecture's libraries) never touches this machine's own packages. It is made and entered
# without root, as Debian's own builders do: in a user namespace in which the user is root and
# their sub-uids (/etc/subuid) stand for the root's other users. Afterwards every file of the root
# is made the user's own again, so that the user can read, remove and copy all of it. Run as root
# (CI), the same happens without a user namespace.
#
# Every command runs in a mount and process namespace of its own: the bind mounts into the root
# exist only for that command and vanish with it, however it ends, so nothing outside can ever
# delete or change files through them.

. scripts/lib/traps.sh

DEBIAN_ROOTS=${STATCALC_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/statcalc/roots}

# What a root's .made file holds. A root without it (one made as root with debootstrap by an
# earlier version of this file) or with another is made anew.
DEBIAN_ROOT_FORMAT="mmdebstrap --mode=unshare, owned by its user, 1"

# Every apt run, on this machine and in the roots, tries a download that was cut short again.
APT_RETRIES=5

# What this machine needs to make and enter the roots.
DEBIAN_ROOT_PACKAGES=(mmdebstrap uidmap)

# unshare's options that make the user root of a user namespace, with their sub-uids mapped from 1
# on (the ids mmdebstrap gives the root's other users); none as root, who needs no such namespace
# and has no sub-uids.
DEBIAN_ROOT_USER_NAMESPACE=()
[ "$(id -u)" -eq 0 ] || DEBIAN_ROOT_USER_NAMESPACE=(--map-root-user --map-auto)

# host_codename: the release of this system (bookworm, trixie); inside a root, the root's.
host_codename() {
    . /etc/os-release && echo "$VERSION_CODENAME"
}

# The Origin of the Release files of Debian's own archive (the releases, their updates and
# security fixes, and the backports), as apt keeps them in its package lists.
DEBIAN_ARCHIVE_ORIGINS="Debian|Debian Backports"

# debian_sources WHAT SUITE TYPE: the enabled entries of this system's apt sources that are
# Debian's own archive and follow this system's release (its codename itself, or the codename's
# -security, -updates... suites), turned to release SUITE and to entries of TYPE (deb, or deb-src for the source packages).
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
    mapfile -t names < <(printf '%s\n' "$parts"*.list "$parts"*.sources | LC_ALL=C sort)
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

# as_root_owner COMMAND...: runs COMMAND with the power over a root's files that their owner has:
# as root, as it is; as a user, as root of a user namespace with their sub-uids.
as_root_owner() {
    unshare "${DEBIAN_ROOT_USER_NAMESPACE[@]}" "$@"
}

# own_debian_root: makes every file of $DEBIAN_ROOT the user's. mmdebstrap gives the root's
# files to its users' sub-uids and dpkg gives some to the root's system users; seen from
# outside, such files belong to nobody the user is, and could be neither read nor removed. Called
# with the root's lock held.
own_debian_root() {
    as_root_owner chown -R --no-dereference 0:0 "$DEBIAN_ROOT"
}

# remove_debian_root: removes $DEBIAN_ROOT, what of it is the sub-uids' too.
remove_debian_root() {
    [ -e "$DEBIAN_ROOT" ] || return 0
    as_root_owner rm -rf --one-file-system "$DEBIAN_ROOT" 2>/dev/null && return 0
    echo "$(id -un) cannot remove the Debian root $DEBIAN_ROOT (made as root by an earlier" \
        "version?): remove it once with sudo rm -rf --one-file-system $DEBIAN_ROOT" >&2
    return 1
}

# user_namespaces_allowed: whether this system lets a process make a user namespace. Linux never
# does in a chroot (a process whose root is not that of its mount namespace), whatever its
# settings say.
user_namespaces_allowed() {
    unshare --user --map-root-user true 2>/dev/null
}

# debian_root_preflight: stops with one line saying what to change when this machine or user
# cannot make and enter roots.
debian_root_preflight() {
    # The namespaces keep the mounts private, which needs a / that is a mount point; a plain
    # chroot lacks it, and there unshare would stop later with only "Invalid argument".
    mountpoint -q / || {
        echo "a Debian root keeps its mounts private, which needs / to be a mount point; here it" \
            "is not (a plain chroot?): run this on the machine itself, in a container or a VM" >&2
        return 1
    }
    local user
    user=$(id -un)
    mkdir -p "$DEBIAN_ROOTS" 2>/dev/null && [ -w "$DEBIAN_ROOTS" ] || {
        echo "$user cannot write to $DEBIAN_ROOTS (made as root by an earlier version?): sudo" \
            "chown -R $user: $DEBIAN_ROOTS" >&2
        return 1
    }
    [ "$(id -u)" -ne 0 ] || return 0
    user_namespaces_allowed || {
        echo "this system allows no user namespaces, which a Debian root made without root" \
            "needs: in a chroot Linux never does (run this on the machine itself, in a container" \
            "or a VM); elsewhere enable them (sudo sysctl kernel.unprivileged_userns_clone=1, and" \
            "user.max_user_namespaces above 0)" >&2
        return 1
    }
    grep -q -E "^($user|$(id -u)):" /etc/subuid 2>/dev/null &&
        grep -q -E "^($user|$(id -u)):" /etc/subgid 2>/dev/null || {
        echo "$user has no range of sub-uids and sub-gids in /etc/subuid and /etc/subgid, which" \
            "the users of a Debian root made without root need: sudo usermod" \
            "--add-subuids 100000-165535 --add-subgids 100000-165535 $user" >&2
        return 1
    }
}

# make_debian_root SUITE: makes the root $DEBIAN_ROOT of release SUITE anew, a second time if
# the first fails (a download cut short); called with its lock held. A subshell, so that its
# folder for mmdebstrap goes however it ends.
make_debian_root() (
    local suite=$1 mirror log=$DEBIAN_ROOT.mmdebstrap.log attempt
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || {
        echo "no mirror of Debian's archive for $(host_codename) in this machine's apt sources" \
            "(/etc/apt/sources.list, /etc/apt/sources.list.d/): add one, signed with" \
            "/usr/share/keyrings/debian-archive-keyring.gpg, or run apt-get update once so" \
            "that the Release files tell Debian's mirrors apart" >&2
        return 1
    }
    # An unfinished root from an interrupted run is never mounted outside a command's own
    # namespace, so it can be removed as it is; so can a root of an earlier format.
    remove_debian_root || return 1
    echo "Making the Debian $suite root $DEBIAN_ROOT, once: about a minute (the log is $log)"
    # mmdebstrap's namespace, whose root is the user's first sub-uid, works in a folder of its
    # own under TMPDIR, which it must be able to enter: not so where TMPDIR is a folder only the
    # user may enter (as scripts/test's is), so it gets one under /tmp that anyone may pass.
    local work
    work=$(mktemp -d /tmp/statcalc-mmdebstrap.XXXXXX) || return 1
    trap 'as_root_owner rm -rf "$work"' EXIT
    chmod 755 "$work"
    for attempt in 1 2; do
        # mmdebstrap's namespace, whose root is the user's first sub-uid, could not reach a
        # folder in a home that only its owner may enter (Debian 13 makes homes so): it hands the
        # root over as a tar stream, unpacked in the user's own namespace. The devices are /dev's
        # own when a command runs. apt fetches as root of the namespace rather than as _apt,
        # whose files the user could not remove; that option stays in the root for every later
        # apt run too.
        mkdir -p "$DEBIAN_ROOT" &&
            TMPDIR=$work mmdebstrap --mode=unshare --variant=minbase \
                --aptopt="Acquire::Retries \"$APT_RETRIES\"" --aptopt='APT::Sandbox::User "root"' \
                "$suite" - "$mirror" 2>"$log" |
            as_root_owner tar --directory="$DEBIAN_ROOT" --extract --no-same-owner \
                --exclude='./dev/*' 2>>"$log" && break
        tail -n 20 "$log"
        remove_debian_root || return 1
        if [ "$attempt" -eq 2 ]; then
            echo "making the Debian $suite root from $mirror failed twice (the log is $log):" \
                "check the network and the mirror, then run again" >&2
            return 1
        fi
        echo "Making the root failed (the log is $log); trying once more in 30 s"
        sleep 30
    done
    # Called where a failure does not stop the script (under ||): each step checks its own.
    own_debian_root &&
        write_debian_sources "$DEBIAN_ROOT/etc/apt" "$suite" deb &&
        echo "$DEBIAN_ROOT_FORMAT" >"$DEBIAN_ROOT/.made"
)

# debian_root_is_made: whether $DEBIAN_ROOT is complete and of this file's format.
debian_root_is_made() {
    [ "$(cat "$DEBIAN_ROOT/.made" 2>/dev/null)" = "$DEBIAN_ROOT_FORMAT" ]
}

# debian_root SUITE NAME PACKAGES...: sets DEBIAN_ROOT to the root NAME of release SUITE, making
# it first if there is none (about a minute), and installs what of PACKAGES it lacks, keeping no
# downloaded package files. A package named with an architecture (qtbase5-dev:arm64) adds that
# architecture to the root first.
debian_root() {
    local suite=$1 name=$2
    shift 2
    DEBIAN_ROOT=$DEBIAN_ROOTS/$suite-$name
    ensure_packages "${DEBIAN_ROOT_PACKAGES[@]}"
    debian_root_preflight || return 1
    if ! debian_root_is_made; then
        # Under the lock that in_debian_root takes too: a second run that finds the root
        # unfinished waits for the one making it, instead of removing what it has made so far.
        (
            flock 9
            debian_root_is_made || make_debian_root "$suite"
        ) 9>"$DEBIAN_ROOT.lock" || return 1
    fi
    # The same check as ensure_packages, in the root's package database; apt runs only when
    # something is missing.
    local missing=() package status log=$DEBIAN_ROOT.install.log
    for package in "$@"; do
        status=$(dpkg-query --admindir="$DEBIAN_ROOT/var/lib/dpkg" --show \
            --showformat='${db:Status-Status}' "$package" 2>/dev/null) || status=""
        [ "$status" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing in the Debian root $(basename "$DEBIAN_ROOT"), once: ${missing[*]};" \
        "a minute or a few (the log is $log)"
    status=0
    in_debian_root '
        for package in "$@"; do
            case $package in
            *:all | *:any | *:native | *:"$(dpkg --print-architecture)") ;;
            *:*) dpkg --add-architecture "${package##*:}" ;;
            esac
        done
        # An install that was cut short is finished first: apt refuses to work on a
        # half-configured root.
        dpkg --configure -a
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
        apt-get clean' "${missing[@]}" >"$log" 2>&1 || status=$?
    (flock 9 && own_debian_root) 9>"$DEBIAN_ROOT.lock"
    [ "$status" -eq 0 ] || {
        tail -n 20 "$log"
        echo "installing ${missing[*]} in the Debian root $DEBIAN_ROOT failed (the log is" \
            "$log, its last lines above); once the cause is mended, run again" >&2
        return 1
    }
}

# in_debian_root COMMAND [ARGS...]: runs the bash command line COMMAND (with ARGS as $1...) as
# root in $DEBIAN_ROOT, with this clone at /src (the working directory) and the cache folder at
# /cache; without a network when DEBIAN_ROOT_NETWORK is "no". One command at a time per root.
#
# A stop ends everything the command started in the root. Neither unshare, which ignores SIGINT
# and SIGTERM while it waits, nor the command's shell, the first process of the root's process
# namespace and so deaf to signals it has no trap for, would pass a signal on; a SIGTERM to the
# script alone (a CI timeout) would reach neither, and a Ctrl-C only what runs in the
# terminal's process group. So on SIGHUP, SIGINT or SIGTERM unshare is killed, and with it
# (--kill-child) the root's first process, which ends every process of its namespace; once they
# are gone the signal is given again, to the caller's own trap or, without one, to end the script
# as it would have.
in_debian_root() {
    local command=$1 namespaces=(--mount --pid --fork --kill-child) lock signal status
    shift
    [ "${DEBIAN_ROOT_NETWORK:-yes}" != no ] || namespaces+=(--net)
    mkdir -p "$DEBIAN_ROOT/src" "$DEBIAN_ROOT/cache"
    # Not through a link the root may have there, which would point into this machine's files.
    cp --remove-destination /etc/resolv.conf "$DEBIAN_ROOT/etc/resolv.conf" 2>/dev/null || true
    namespaces+=("${DEBIAN_ROOT_USER_NAMESPACE[@]}")
    DEBIAN_ROOT_CALLER_TRAPS=() DEBIAN_ROOT_COMMAND=""
    for signal in HUP INT TERM; do
        DEBIAN_ROOT_CALLER_TRAPS+=("$signal=$(trap_command "$signal")")
        trap "stop_debian_root_command $signal" "$signal"
    done
    # The lock's file stays open in every process of the command, so the next command waits for
    # all of them.
    exec {lock}>"$DEBIAN_ROOT.lock"
    flock "$lock"
    # In the background, so that a signal's trap runs at once rather than when the command ends;
    # with the standard input still the script's.
    unshare "${namespaces[@]}" bash -c '
        set -e
        root=$1 src=$2 cache=$3 command=$4
        shift 4
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --bind "$src" "$root/src"
        mount --bind "$cache" "$root/cache"
        # By its path: a login environment of a user has no sbin folders on its PATH.
        exec /usr/sbin/chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            /bin/bash -c "set -euo pipefail; cd /src; $command" in_debian_root "$@"
    ' in_debian_root "$DEBIAN_ROOT" "$PWD" "$(dirname "$DEBIAN_ROOTS")" "$command" "$@" <&0 &
    DEBIAN_ROOT_COMMAND=$!
    exec {lock}>&-
    status=0
    wait "$DEBIAN_ROOT_COMMAND" || status=$?
    # wait ends early when a trap runs: where the caller's trap let the script go on, unshare
    # has still been waited for, and the command has ended.
    while kill -0 "$DEBIAN_ROOT_COMMAND" 2>/dev/null; do
        status=0
        wait "$DEBIAN_ROOT_COMMAND" || status=$?
    done
    restore_traps "${DEBIAN_ROOT_CALLER_TRAPS[@]}"
    return "$status"
}

# stop_debian_root_command SIGNAL: the trap of in_debian_root: kills unshare, which makes Linux
# kill the root's first process (--kill-child), waits until that process has ended, which it does
# only after every other process of its namespace, and gives SIGNAL again with the caller's traps
# back.
stop_debian_root_command() {
    local pid=$DEBIAN_ROOT_COMMAND first
    if [ -n "$pid" ]; then
        # The file lists each child's id followed by a space; none before unshare has forked.
        first=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null) || first=""
        first=${first%% *}
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        # Until it is gone, or a zombie that this machine's first process has yet to reap.
        while [ -n "$first" ] && [[ $(process_state "$first") == [^Z]* ]]; do
            sleep 0.05
        done
    fi
    restore_traps "${DEBIAN_ROOT_CALLER_TRAPS[@]}"
    kill -s "$1" "$BASHPID"
}

# process_state PID: the state of process PID (R, S, Z...), nothing once it is gone.
process_state() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    # After the program's name, in parentheses that may hold anything.
    stat=${stat##*) }
    echo "${stat%% *}"
}

# apt_update APT...: APT update, APT being apt-get with its options (and sudo), waiting up to ten
# minutes for another apt run that holds the package lists' lock, which apt's DPkg::Lock::Timeout
# does not cover.
apt_update() {
    local output waited=0
    until output=$("$@" update -qq 2>&1); do
        if ! grep -q -F "Could not get lock" <<<"$output"; then
            printf '%s\n' "$output" >&2
            echo "apt-get update failed (above): check the network and this machine's apt" \
                "sources, then run again" >&2
            return 1
        fi
        if [ "$waited" -ge 600 ]; then
            echo "another apt run has held the package lists for ten minutes: let it finish" \
                "(ps -C apt-get,apt,unattended-upgr), then run again" >&2
            return 1
        fi
        [ "$waited" -gt 0 ] || echo "Waiting for another apt run to release the package lists"
        sleep 5
        waited=$((waited + 5))
    done
    [ -z "$output" ] || printf '%s\n' "$output"
}

# ensure_packages PACKAGES...: installs those of PACKAGES that are missing on this machine, and
# nothing else, so a second run costs nothing. Works as root or through sudo, which only this
# asks for, and only when something is missing.
ensure_packages() {
    local missing=()
    local package status
    for package in "$@"; do
        status=$(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null) ||
            status=""
        [ "$status" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    # sudo passes on the variable only as an assignment on its own command line.
    local as_root=(env)
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    echo "Installing on this machine: ${missing[*]}"
    # Another apt run (an unattended upgrade, a second script) may hold dpkg's lock for a while.
    local apt=("${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get
        -o Acquire::Retries="$APT_RETRIES" -o DPkg::Lock::Timeout=600)
    apt_update "${apt[@]}" || return 1
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" || {
        echo "installing ${missing[*]} on this machine failed (above): check the network and" \
            "run again" >&2
        return 1
    }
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
