#!/usr/bin/env bash
# A long command in a Debian root (in_debian_root, scripts/lib/debian-roots.sh) that is stopped: by
# SIGTERM to the script alone, as a CI timeout or `timeout` sends it, and by SIGINT to the
# script's whole process group, as Ctrl-C sends it. Either way, once the script has ended, no
# process of the command runs any more, neither its foreground sleep nor one it left in the
# background; the caller's own trap runs, and without one the signal ends the script. The root
# is a made-up one, as small as the command needs: bash, env and sleep with their libraries, so
# that the test needs neither the network nor a minute. Run from the project folder PROJECT.
. "$(dirname "$0")/../support/strict.sh"
. "$(dirname "$0")/../support/fail.sh"
. "$(dirname "$0")/../support/wait.sh"
project=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$project"
export STATCALC_ROOT_CACHE=$work/roots
. scripts/lib/debian-roots.sh
debian_root_preflight || fail "this user cannot enter Debian roots here"

# The root: the programs and every library they load, at their own paths, the folders that
# in_debian_root mounts over, and the links of a merged /usr.
root=$DEBIAN_ROOTS_CACHE/made-up
mkdir -p "$root"/{proc,dev,etc,usr/bin} "$root/usr/lib"
ln -s usr/bin "$root/bin"
for program in /usr/bin/bash /usr/bin/env /usr/bin/sleep; do
    cp "$program" "$root/usr/bin/"
    for library in $(ldd "$program" | grep -o -E '/[^ ]+'); do
        mkdir -p "$root$(dirname "$library")"
        cp -L "$library" "$root$library"
    done
done
[ -e "$root/lib" ] || ln -s usr/lib "$root/lib"
[ -e "$root/lib64" ] || ln -s usr/lib64 "$root/lib64"

# The script that runs the command: run.sh MARK [CALLER_TRAP], whose command in the root sleeps
# MARK seconds with another sleep of MARK + 1 seconds in the background, and says when both run
# in STARTED. With CALLER_TRAP, it has a TERM trap of its own that writes into TRAPS and exits.
cat >"$work/run.sh" <<'END'
set -euo pipefail
work=$(dirname "$0")
. scripts/lib/debian-roots.sh
DEBIAN_ROOT_DIR=$DEBIAN_ROOTS_CACHE/made-up
[ -z "${2:-}" ] || trap 'echo "caller TERM trap" >>"$work/traps"; exit 143' TERM
in_debian_root 'sleep $(($1 + 1)) & echo started >/cache/started; sleep $1' "$1"
echo "the command ended without a stop" >&2
END

# survivors MARK: the processes still sleeping MARK or MARK + 1 seconds, wherever they run.
survivors() {
    local file command
    for file in /proc/[0-9]*/cmdline; do
        command=$(tr '\0' ' ' 2>/dev/null <"$file") || continue
        [ "$command" != "sleep $1 " ] && [ "$command" != "sleep $(($1 + 1)) " ] ||
            echo "${file//[^0-9]/} $command"
    done
}

# script_ended PID: whether the script PID has ended (is gone or waits to be reaped).
script_ended() {
    [[ $(process_state "$1") != [^Z]* ]]
}

# stop_row NAME MARK STATUS SIGNAL TARGET [CALLER_TRAP]: starts run.sh MARK in a process group of
# its own, waits until its command runs, sends SIGNAL to TARGET (script or group) and checks the
# script's status and that nothing of the command survives.
stop_row() {
    local name=$1 mark=$2 expected=$3 signal=$4 target=$5 pid status
    echo "Row $name"
    rm -f "$work/started" "$work/traps"
    # Job control, so that the script is a process group of its own that does not ignore SIGINT.
    set -m
    bash "$work/run.sh" "$mark" "${@:6}" >"$work/out" 2>&1 &
    pid=$!
    set +m
    wait_until test -f "$work/started" ||
        { cat "$work/out"; fail "row $name: the command never started"; }
    case $target in
    script) kill -s "$signal" "$pid" ;;
    group) kill -s "$signal" -- "-$pid" ;;
    *) fail "row $name: no such target of the signal: $target" ;;
    esac
    # The limit catches a script that cannot hear the signal, as one started in the background of
    # a shell without job control cannot hear SIGINT (ignored from its start on).
    if ! wait_until script_ended "$pid"; then
        kill -TERM "$pid"
        fail "row $name: the script still ran ten minutes after SIG$signal"
    fi
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq "$expected" ] ||
        { cat "$work/out"; fail "row $name: the script ended with $status, not $expected"; }
    local left
    left=$(survivors "$mark")
    [ -z "$left" ] || fail "row $name: still running after the script ended:"$'\n'"$left"
}

stop_row sigterm-to-the-script-alone 7301 143 TERM script
stop_row sigterm-to-the-script-with-a-trap-of-its-own 7303 143 TERM script caller-trap
[ "$(cat "$work/traps")" = "caller TERM trap" ] || fail "the caller's TERM trap did not run"
stop_row sigint-to-the-group 7305 130 INT group
echo "PASS"
