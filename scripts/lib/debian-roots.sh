# The Debian roots the cross and browser builds run in.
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

. scripts/lib/apt-sources.sh
. scripts/lib/machine-packages.sh
. scripts/lib/traps.sh

DEBIAN_ROOTS_CACHE=${STATCALC_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/statcalc/roots}

# How roots are made, the first line of their key: a new way of making them makes every root anew.
DEBIAN_ROOT_FORMAT="mmdebstrap --mode=unshare, owned by its user, 2"


# What this machine needs to make and enter the roots.
DEBIAN_ROOT_PACKAGES=(mmdebstrap uidmap)

# unshare's options that make the user root of a user namespace, with their sub-uids mapped from 1
# on (the ids mmdebstrap gives the root's other users); none as root, who needs no such namespace
# and has no sub-uids.
DEBIAN_ROOT_USER_NAMESPACE=()
[ "$(id -u)" -eq 0 ] || DEBIAN_ROOT_USER_NAMESPACE=(--map-root-user --map-auto)

# as_root_owner COMMAND...: runs COMMAND with the power over a root's files that their owner has:
# as root, as it is; as a user, as root of a user namespace with their sub-uids.
as_root_owner() {
    unshare "${DEBIAN_ROOT_USER_NAMESPACE[@]}" "$@"
}

# own_debian_root: makes every file of $DEBIAN_ROOT_DIR the user's. mmdebstrap gives the root's
# files to its users' sub-uids and dpkg gives some to the root's system users; seen from
# outside, such files belong to nobody the user is, and could be neither read nor removed. Called
# with the root's lock held.
own_debian_root() {
    as_root_owner chown -R --no-dereference 0:0 "$DEBIAN_ROOT_DIR"
}

# remove_debian_root: removes $DEBIAN_ROOT_DIR, what of it is the sub-uids' too.
remove_debian_root() {
    [ -e "$DEBIAN_ROOT_DIR" ] || return 0
    as_root_owner rm -rf --one-file-system "$DEBIAN_ROOT_DIR" 2>/dev/null && return 0
    echo "$(id -un) cannot remove the Debian root $DEBIAN_ROOT_DIR (made as root by an earlier" \
        "version?): remove it once with sudo rm -rf --one-file-system $DEBIAN_ROOT_DIR" >&2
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
    { mkdir -p "$DEBIAN_ROOTS_CACHE" 2>/dev/null && [ -w "$DEBIAN_ROOTS_CACHE" ]; } || {
        echo "$user cannot write to $DEBIAN_ROOTS_CACHE (made as root by an earlier version?):" \
            "sudo chown -R $user: $DEBIAN_ROOTS_CACHE" >&2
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
    {
        grep -q -E "^($user|$(id -u)):" /etc/subuid 2>/dev/null &&
            grep -q -E "^($user|$(id -u)):" /etc/subgid 2>/dev/null
    } || {
        echo "$user has no range of sub-uids and sub-gids in /etc/subuid and /etc/subgid, which" \
            "the users of a Debian root made without root need: sudo usermod" \
            "--add-subuids 100000-165535 --add-subgids 100000-165535 $user" >&2
        return 1
    }
}

# debian_root_key SUITE PACKAGES...: what a root is made for, as its .key file records it: how
# roots are made, the release, the root's own architecture (this machine's; packages of another
# name theirs) and the packages, sorted, since their order makes no difference to the root.
debian_root_key() {
    local suite=$1
    shift
    echo "format: $DEBIAN_ROOT_FORMAT"
    echo "suite: $suite"
    echo "architecture: $(dpkg --print-architecture)"
    echo "packages: $(printf '%s\n' "$@" | LC_ALL=C sort -u | paste -s -d ' ')"
}

# make_debian_root SUITE KEY: makes the root $DEBIAN_ROOT_DIR of release SUITE anew for KEY, a
# second time if the first fails (a download cut short); called with its lock held. A subshell, so
# that its folder for mmdebstrap goes however it ends.
make_debian_root() (
    local suite=$1 key=$2 mirror log=$DEBIAN_ROOT_DIR.mmdebstrap.log attempt
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || {
        echo "no mirror of Debian's archive for $(host_codename) in this machine's apt sources" \
            "(/etc/apt/sources.list, /etc/apt/sources.list.d/): add one, signed with" \
            "/usr/share/keyrings/debian-archive-keyring.gpg, or run apt-get update once so" \
            "that the Release files tell Debian's mirrors apart" >&2
        return 1
    }
    # An unfinished root from an interrupted run is never mounted outside a command's own
    # namespace, so it can be removed as it is; so can one made for another key, which the new
    # one replaces under the same name.
    local anew=""
    [ ! -e "$DEBIAN_ROOT_DIR" ] || anew=" anew (it was made for other packages, or an earlier way)"
    remove_debian_root || return 1
    echo "Making the Debian $suite root $DEBIAN_ROOT_DIR$anew, once: about a minute (the log is" \
        "$log)"
    # mmdebstrap's namespace, whose root is the user's first sub-uid, works in a folder of its
    # own under TMPDIR, which it must be able to enter: not so where TMPDIR is a folder only the
    # user may enter (as scripts/test's is), so it gets one under /tmp that anyone may pass.
    local staging
    staging=$(mktemp -d /tmp/statcalc-mmdebstrap.XXXXXX) || return 1
    trap 'as_root_owner rm -rf "$staging"' EXIT
    chmod 755 "$staging"
    for attempt in 1 2; do
        # mmdebstrap's namespace, whose root is the user's first sub-uid, could not reach a
        # folder in a home that only its owner may enter (Debian 13 makes homes so): it hands the
        # root over as a tar stream, unpacked in the user's own namespace. The devices are /dev's
        # own when a command runs. apt fetches as root of the namespace rather than as _apt,
        # whose files the user could not remove; that option stays in the root for every later
        # apt run too.
        mkdir -p "$DEBIAN_ROOT_DIR" &&
            TMPDIR=$staging mmdebstrap --mode=unshare --variant=minbase \
                --aptopt="Acquire::Retries \"$APT_RETRIES\"" --aptopt='APT::Sandbox::User "root"' \
                "$suite" - "$mirror" 2>"$log" |
            as_root_owner tar --directory="$DEBIAN_ROOT_DIR" --extract --no-same-owner \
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
        write_debian_sources "$DEBIAN_ROOT_DIR/etc/apt" "$suite" deb &&
        printf '%s\n' "$key" >"$DEBIAN_ROOT_DIR/.key"
)

# debian_root_is_made KEY: whether $DEBIAN_ROOT_DIR is complete and made for KEY. A root of an
# earlier format (whose mark was a .made file) has no .key.
debian_root_is_made() {
    [ "$(cat "$DEBIAN_ROOT_DIR/.key" 2>/dev/null)" = "$1" ]
}

# debian_root SUITE NAME PACKAGES...: sets DEBIAN_ROOT_DIR to the root NAME of release SUITE, making
# it first if there is none or if it was made for another key (about a minute), and installs what
# of PACKAGES it lacks, keeping no downloaded package files. A package named with an architecture
# (qtbase5-dev:arm64) adds that architecture to the root first. The key is written when the root
# is made, before the packages are installed, so that an install cut short is finished by the next
# run rather than started over in a new root.
debian_root() {
    local suite=$1 name=$2 key
    shift 2
    DEBIAN_ROOT_DIR=$DEBIAN_ROOTS_CACHE/$suite-$name
    ensure_packages "${DEBIAN_ROOT_PACKAGES[@]}"
    debian_root_preflight || return 1
    key=$(debian_root_key "$suite" "$@")
    if ! debian_root_is_made "$key"; then
        # Under the lock that in_debian_root takes too: a second run that finds the root
        # unfinished waits for the one making it, instead of removing what it has made so far.
        (
            flock 9
            debian_root_is_made "$key" || make_debian_root "$suite" "$key"
        ) 9>"$DEBIAN_ROOT_DIR.lock" || return 1
    fi
    # The same check as ensure_packages, in the root's package database; apt runs only when
    # something is missing.
    local missing=() package status log=$DEBIAN_ROOT_DIR.install.log
    for package in "$@"; do
        status=$(dpkg-query --admindir="$DEBIAN_ROOT_DIR/var/lib/dpkg" --show \
            --showformat='${db:Status-Status}' "$package" 2>/dev/null) || status=""
        [ "$status" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing in the Debian root $(basename "$DEBIAN_ROOT_DIR"), once: ${missing[*]};" \
        "a minute or a few (the log is $log)"
    status=0
    in_debian_root '
        for package in "$@"; do
            case $package in
            *:all | *:any | *:native | *:"$(dpkg --print-architecture)") ;;
            *:*) dpkg --add-architecture "${package##*:}" ;;
            *) ;;
            esac
        done
        # An install that was cut short is finished first: apt refuses to work on a
        # half-configured root.
        dpkg --configure -a
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
        apt-get clean' "${missing[@]}" >"$log" 2>&1 || status=$?
    (flock 9 && own_debian_root) 9>"$DEBIAN_ROOT_DIR.lock"
    [ "$status" -eq 0 ] || {
        tail -n 20 "$log"
        echo "installing ${missing[*]} in the Debian root $DEBIAN_ROOT_DIR failed (the log is" \
            "$log, its last lines above); once the cause is mended, run again" >&2
        return 1
    }
}

# in_debian_root COMMAND [ARGS...]: runs the bash command line COMMAND (with ARGS as $1...) as
# root in $DEBIAN_ROOT_DIR, with this clone at /src (the working directory) and the cache folder at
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
    local command=$1 namespaces=(--mount --pid --fork --kill-child) lock signal status cache
    shift
    # Before the traps below are set: while they are, no command substitution runs but in them, for
    # bash 5.2 loses a trap whose signal arrives during one (scripts/lib/traps.sh).
    cache=$(dirname "$DEBIAN_ROOTS_CACHE")
    [ "${DEBIAN_ROOT_NETWORK:-yes}" != no ] || namespaces+=(--net)
    mkdir -p "$DEBIAN_ROOT_DIR/src" "$DEBIAN_ROOT_DIR/cache"
    # Not through a link the root may have there, which would point into this machine's files.
    cp --remove-destination /etc/resolv.conf "$DEBIAN_ROOT_DIR/etc/resolv.conf" 2>/dev/null || true
    namespaces+=("${DEBIAN_ROOT_USER_NAMESPACE[@]}")
    DEBIAN_ROOT_CALLER_TRAPS=() DEBIAN_ROOT_COMMAND=""
    for signal in HUP INT TERM; do
        DEBIAN_ROOT_CALLER_TRAPS+=("$signal=$(trap_command "$signal")")
    done
    trap 'stop_debian_root_command HUP' HUP
    trap 'stop_debian_root_command INT' INT
    trap 'stop_debian_root_command TERM' TERM
    # The lock's file stays open in every process of the command, so the next command waits for
    # all of them.
    exec {lock}>"$DEBIAN_ROOT_DIR.lock"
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
            /bin/bash -c "set -euo pipefail; shopt -s inherit_errexit; cd /src; $command" \
            in_debian_root "$@"
    ' in_debian_root "$DEBIAN_ROOT_DIR" "$PWD" "$cache" "$command" \
        "$@" <&0 &
    DEBIAN_ROOT_COMMAND=$!
    exec {lock}>&-
    status=0
    wait_for "$DEBIAN_ROOT_COMMAND" || status=$?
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
