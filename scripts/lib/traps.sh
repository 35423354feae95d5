# Sourced by the libraries whose functions set traps for a while (scripts/lib/debian-roots.sh,
# scripts/lib/qt.sh): the caller's traps are read before and set back after, never reset.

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
