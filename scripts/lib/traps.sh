# Sourced by the libraries whose functions set traps for a while (scripts/lib/debian-roots.sh,
# scripts/lib/qt.sh): the caller's traps are read before and set back after, never reset, and a
# process is waited for whatever traps run meanwhile.
#
# A script that only needs to end what it started when it is stopped sets an EXIT trap and no trap
# on the stop itself: bash ends on SIGHUP, SIGINT and SIGTERM with the status the signal gives and
# runs the EXIT trap first, whatever it was doing, while a trap on the signal is lost when the
# signal arrives as bash expands a command substitution (bash 5.2 parses the trap as if inside it:
# "trap: line 2: unexpected EOF while looking for matching `)'"), and the stop with it.

# trap_command SIGNAL: the command of this shell's trap on SIGNAL (EXIT too), empty if it has
# none.
trap_command() {
    local listing
    listing=$(trap -p "$1")
    [ -n "$listing" ] || return 0
    # trap -p prints "trap -- COMMAND SIGNAL", COMMAND quoted for the shell.
    eval "set -- ${listing#trap -- }"
    printf '%s' "$1"
}

# restore_traps SIGNAL=COMMAND...: sets each SIGNAL's trap back to COMMAND, or to none if empty.
restore_traps() {
    local saved
    for saved in "$@"; do
        if [ -n "${saved#*=}" ]; then
            trap -- "${saved#*=}" "${saved%%=*}"
        else
            trap - "${saved%%=*}"
        fi
    done
}

# wait_for PID: waits until the process PID has ended, also when a trap cuts a wait short and
# lets the script go on (a caller's); fails with its status.
wait_for() {
    local status=0
    wait "$1" || status=$?
    # A process that has been waited for is gone; one whose wait a trap cut short is still there,
    # perhaps only to be reaped.
    while kill -0 "$1" 2>/dev/null; do
        status=0
        wait "$1" || status=$?
    done
    return "$status"
}
