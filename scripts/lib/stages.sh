# Sourced by scripts/test: stages that run in the background while the script goes on, each with
# its output in a log of its own that is shown when the script waits for the stage. Each runs in a
# process group of its own, so that stopping one reaches every process it started. A stage that
# fails ends the script at once, with its log, its name and its status, whatever the script is
# waiting for meanwhile (stage_failed).

. scripts/lib/traps.sh

declare -gA BACKGROUND_STAGES=()
STAGES_TRAP_SET=""
STAGES_STOPPING=""

# in_stage COMMAND [ARGS...]: COMMAND in a stage's subshell, without the script's traps. A subshell
# does not run them, but `trap -p` still shows them there, so a helper that keeps its caller's
# traps and restores them (build_qt, in_debian_root) would make them the stage's own: the
# script's EXIT trap, which removes the run's temporary folder, would then run when the stage
# ends.
in_stage() (
    trap - EXIT HUP INT TERM USR1
    "$@"
)

# start_stage NAME LOG COMMAND [ARGS...]: runs COMMAND in the background, its output in the file
# LOG, without a terminal to read from; should it fail, the script is told at once.
start_stage() {
    local name=$1 log=$2 started
    shift 2
    started=$(date +%s)
    # Set once and never changed while a stage may signal: once, in Debian 13's bash 5.2, a run
    # ended in a garbled trap ("trap: line 2: unexpected EOF"), and a trap changed while its
    # signal was pending is the one way found for that to happen.
    [ -n "$STAGES_TRAP_SET" ] || trap stage_failed USR1
    STAGES_TRAP_SET=yes
    set -m
    watched_stage "$log.status" "$log.failed" "$@" </dev/null >"$log" 2>&1 &
    BACKGROUND_STAGES[$name]="$! $log $started"
    set +m
}

# watched_stage STATUS FAILED COMMAND [ARGS...]: a background stage's process: runs COMMAND as a
# job of its own, so that the status it is waited with is checked while COMMAND itself runs with
# errexit as the script does, and writes that status into the file STATUS. If it failed, it leaves
# the file FAILED and gives the script SIGUSR1 every second until the script has taken it
# (stage_failed removes FAILED): a signal that comes just before the script starts to wait does
# not cut that wait short.
watched_stage() {
    local status_file=$1 failed=$2 status=0
    shift 2
    in_stage "$@" &
    wait "$!" || status=$?
    echo "$status" >"$status_file"
    if [ "$status" -ne 0 ]; then
        : >"$failed"
        while [ -e "$failed" ] && kill -USR1 "$$" 2>/dev/null; do
            sleep 1
        done
    fi
    return "$status"
}

# stage_failed: the script's trap on SIGUSR1: finishes every background stage that has failed,
# which shows its log and fails with its status, so that the script ends with it.
stage_failed() {
    local name pid log rest
    # What fails once the stages are being stopped fails for being stopped: its signal is left
    # unheard, without touching the trap (start_stage).
    [ -z "$STAGES_STOPPING" ] || return 0
    for name in "${!BACKGROUND_STAGES[@]}"; do
        read -r pid log rest <<<"${BACKGROUND_STAGES[$name]}"
        if [ -e "$log.failed" ]; then
            rm -f "$log.failed"
            finish_stage "$name"
        fi
    done
}

# run_stage NAME COMMAND [ARGS...]: runs COMMAND as a stage whose output goes where the script's
# goes, and waits for it; fails with its status. A stage of its own even so, so that a SIGTERM to
# the script alone stops it at once rather than once it has ended.
run_stage() {
    local name=$1 pid status=0
    shift
    set -m
    in_stage "$@" </dev/null &
    pid=$!
    BACKGROUND_STAGES[$name]="$pid - $(date +%s)"
    set +m
    wait_for "$pid" || status=$?
    unset "BACKGROUND_STAGES[$name]"
    return "$status"
}

# stage_running PID: whether the process PID still runs (and is not just waiting to be reaped).
stage_running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # After the program's name, in parentheses that may hold anything.
    stat=${stat##*) }
    [ "${stat%% *}" != Z ]
}

# finish_stage NAME: waits for the stage NAME, shows its log and fails with its status if it
# failed.
finish_stage() {
    local pid log started status=0
    read -r pid log started <<<"${BACKGROUND_STAGES[$1]}"
    ! stage_running "$pid" ||
        echo "(waiting for $1, in the background for $(elapsed "$started") so far)"
    wait_for "$pid" || status=$?
    # The stage's own status, as it wrote it: bash may have reaped a job that ended while it
    # started another, and then no longer knows its status.
    [ ! -s "$log.status" ] || status=$(<"$log.status")
    unset "BACKGROUND_STAGES[$1]"
    if [ -s "$log" ]; then
        echo "[$1, after $(elapsed "$started") in the background:]"
        cat "$log"
    fi
    if [ "$status" -ne 0 ]; then
        echo "$1 failed (status $status)" >&2
        return "$status"
    fi
}

# stop_stages: stops every stage that still runs and waits until each has ended; for the script's
# EXIT trap, so that neither a failure nor a stop leaves one running. Its SIGTERM reaches every
# process of the stage's group, whose own traps (a Qt build's, a Debian root command's) then end
# what they started elsewhere.
stop_stages() {
    local name pid rest
    STAGES_STOPPING=yes
    for name in "${!BACKGROUND_STAGES[@]}"; do
        read -r pid rest <<<"${BACKGROUND_STAGES[$name]}"
        kill -TERM -- "-$pid" 2>/dev/null || true
    done
    for name in "${!BACKGROUND_STAGES[@]}"; do
        read -r pid rest <<<"${BACKGROUND_STAGES[$name]}"
        wait "$pid" 2>/dev/null || true
        unset "BACKGROUND_STAGES[$name]"
    done
}
