# Sourced by the test scripts that wait for an event (a file written, a process started or ended):
# a wait ends as soon as its event comes, and its limit only catches a hang, however busy the
# machine.

# wait_until COMMAND [ARGS...]: runs COMMAND every tenth of a second until it succeeds; fails if it
# has not within ten minutes.
wait_until() {
    local _
    for _ in $(seq 6000); do
        ! "$@" || return 0
        sleep 0.1
    done
    return 1
}
