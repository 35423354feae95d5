# Sourced by scripts/test: stages that run in the background while the script goes on, each with
# its output in a log of its own that is shown when the script waits for the stage. Each runs in a
# process group of its own, so that stopping one reaches every process it started. A stage that
# fails ends the script at once, with its log, its name and its status, whatever stage the script
# is waiting for meanwhile.
#
# Each stage tells the script that it has ended, and with what status, by a line in a pipe that
# the script reads while it waits: never by a signal. bash 5.2 parses the trap of a signal that
# arrives while it expands a command substitution as if it were inside that substitution, and
# loses it ("trap: line 2: unexpected EOF while looking for matching `)'"); a script as busy with
# substitutions as this one would now and then miss a stage's failure that way, or a stop. For
# the same reason the script sets no trap on a stop: bash itself ends on SIGHUP, SIGINT and
# SIGTERM and runs the EXIT trap first (stop_stages), whatever it was doing.

declare -gA BACKGROUND_STAGES=() STAGES_ENDED=()
STAGES_PIPE=""

# in_stage COMMAND [ARGS...]: COMMAND in a stage's subshell, without the script's traps and without
# the stages' pipe. A subshell does not run the traps, but `trap -p` still shows them there, so a
# helper that keeps its caller's traps and restores them (build_qt, in_debian_root) would make them
# the stage's own: the script's EXIT trap, which removes the run's temporary folder, would then run
# when the stage ends.
in_stage() (
    trap - EXIT HUP INT TERM
    exec {STAGES_PIPE}>&-
    "$@"
)

# open_stages_pipe: opens the pipe the stages report on, once, for reading and writing, so that it
# never ends while the script reads it; nothing of it stays in the file system.
open_stages_pipe() {
    [ -z "$STAGES_PIPE" ] || return 0
    local dir
    dir=$(mktemp -d)
    mkfifo "$dir/stages"
    exec {STAGES_PIPE}<>"$dir/stages"
    rm -r "$dir"
}

# stage_process NAME COMMAND [ARGS...]: a stage's process: runs COMMAND as a job of its own, so that
# the status it is waited with is checked while COMMAND itself runs with errexit as the script
# does, and reports that status with NAME in the stages' pipe (one short line, which a pipe takes
# whole).
stage_process() {
    local name=$1 status=0
    shift
    in_stage "$@" &
    wait "$!" || status=$?
    printf '%s %s\n' "$status" "$name" >&"$STAGES_PIPE"
    return "$status"
}

# start_stage NAME LOG COMMAND [ARGS...]: runs COMMAND in the background, its output in the file
# LOG, without a terminal to read from.
start_stage() {
    local name=$1 log=$2 started
    shift 2
    started=$(date +%s)
    open_stages_pipe
    set -m
    stage_process "$name" "$@" </dev/null >"$log" 2>&1 &
    BACKGROUND_STAGES[$name]="$! $log $started"
    set +m
}

# await_stage NAME: waits until the stage NAME has ended and fails with its status; should another
# stage fail meanwhile, finishes that one, which shows its log and its status, and ends the script
# with its status.
await_stage() {
    local awaited=$1 status name
    while [ -z "${STAGES_ENDED[$awaited]:-}" ]; do
        read -r status name <&"$STAGES_PIPE"
        STAGES_ENDED[$name]=$status
        if [ "$name" != "$awaited" ] && [ "$status" -ne 0 ]; then
            finish_stage "$name" || exit
        fi
    done
    return "${STAGES_ENDED[$awaited]}"
}

# run_stage NAME COMMAND [ARGS...]: runs COMMAND as a stage whose output goes where the script's
# goes, and waits for it; fails with its status. A stage of its own even so, so that a failure in
# the background ends the script while COMMAND runs, and a stop ends COMMAND with the rest.
run_stage() {
    local name=$1 status=0
    shift
    open_stages_pipe
    set -m
    stage_process "$name" "$@" </dev/null &
    BACKGROUND_STAGES[$name]="$! - $(date +%s)"
    set +m
    await_stage "$name" || status=$?
    unset "BACKGROUND_STAGES[$name]" "STAGES_ENDED[$name]"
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

# finish_stage NAME: waits for the background stage NAME, shows its log and fails with its status
# if it failed.
finish_stage() {
    local pid log started status=0
    read -r pid log started <<<"${BACKGROUND_STAGES[$1]}"
    [ -n "${STAGES_ENDED[$1]:-}" ] || ! stage_running "$pid" ||
        echo "(waiting for $1, in the background for $(elapsed "$started") so far)"
    await_stage "$1" || status=$?
    unset "BACKGROUND_STAGES[$1]" "STAGES_ENDED[$1]"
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
