#!/usr/bin/env bash
# Stages run in the background (scripts/lib/stages.sh, as scripts/test runs them): a finished
# stage's output is shown when it is waited for, and a failed one fails the script at once with
# its status, naming it, whatever the script waits for meanwhile: a background stage of its own,
# or a target's preparation (scripts/lib/targets.sh) in the background. A script stopped by
# SIGTERM to it alone (a CI timeout), by SIGINT to its process group (Ctrl-C) or by a failure of
# its own ends every stage it started, the one it was waiting for too, with every process each
# started, the ones it left in the background among them. Run from the project folder PROJECT.
. "$(dirname "$0")/../support/strict.sh"
. "$(dirname "$0")/../support/fail.sh"
. "$(dirname "$0")/../support/wait.sh"
work=$(mktemp -d)
# end_sleeps: ends every stage's sleep still running, should a row have failed to.
end_sleeps() {
    local marks sleeps
    for marks in "$work"/*.marks; do
        [ -e "$marks" ] || continue
        mapfile -t sleeps <"$marks"
        [ ${#sleeps[@]} -eq 0 ] || kill "${sleeps[@]}" 2>/dev/null || true
    done
}
trap 'end_sleeps; rm -rf "$work"' EXIT
# The project's scripts, with a made-up target whose preparation fails: its Qt recipe is missing.
project=$work/project
mkdir -p "$project/targets/planted"
cp -R "$1/scripts" "$project/"
echo 'TARGET_QT_RECIPE=targets/planted/missing-qt.sh' >"$project/targets/planted/target.sh"
. "$project/scripts/lib/stages.sh"

# script.sh MODE MARKS: a script with two stages in the background and one it waits for, each of
# which writes the ids of its two sleeps into MARKS and sleeps a day, so that only a stop ends them;
# then, in MODE "fail", a failure of
# its own; in MODE "stage-fails", a third stage in the background that fails once the others
# sleep; in MODE "preparation-fails", the made-up target's preparation in the background, as
# scripts/test starts it. In MODE "finish", one stage that says something, two that trap a SIGINT
# they give themselves, in the background and waited for, and one that fails.
cat >"$work/script.sh" <<'END'
set -euo pipefail
shopt -s inherit_errexit
mode=$1 marks=$2
. scripts/lib/project.sh
. scripts/lib/stages.sh
# As scripts/test has it: an EXIT trap, and none on a stop.
trap 'stop_stages' EXIT
sleeper='sleep 86400 & echo $! >>"$1"; sleep 86401 & echo $! >>"$1"; wait'
if [ "$mode" = finish ]; then
    # The script's EXIT trap runs once, in the script: not when a stage that keeps and restores
    # its caller's traps (as a Qt build does) ends.
    trap 'echo "EXIT trap in $BASHPID" >>"$marks.exit"; stop_stages' EXIT
    echo "$BASHPID" >"$marks.script"
    . scripts/lib/traps.sh
    keeps_traps() {
        local saved=("EXIT=$(trap_command EXIT)")
        trap ': a trap of the stage' EXIT
        restore_traps "${saved[@]}"
    }
    start_stage keeps "$marks.keeps.log" keeps_traps
    finish_stage keeps
    start_stage says "$marks.says.log" echo "said in the background"
    finish_stage says
    # A stage hears SIGINT, and can trap it, as a command in a terminal does.
    hears='trap "echo \"heard SIGINT $1\"" INT; kill -INT $$'
    start_stage hears "$marks.hears.log" bash -c "$hears" hears "in the background"
    finish_stage hears
    run_stage "hears in the foreground" bash -c "$hears" hears "in the foreground"
    start_stage fails "$marks.fails.log" bash -c 'echo "about to fail"; exit 3'
    finish_stage fails
    exit 0
fi
start_stage one "$marks.one.log" bash -c "$sleeper" one "$marks"
start_stage two "$marks.two.log" bash -c "$sleeper" two "$marks"
case $mode in
fail)
    until [ "$(wc -l <"$marks")" -ge 4 ]; do sleep 0.05; done
    false
    ;;
stage-fails)
    start_stage planted "$marks.planted.log" bash -c '
        until [ "$(wc -l <"$1")" -ge 6 ]; do sleep 0.05; done
        echo "about to fail"
        exit 5' planted "$marks"
    ;;
preparation-fails)
    . scripts/lib/targets.sh
    start_stage "planted's preparation" "$marks.planted.log" run_target planted target_prepare \
        release
    ;;
*) ;;
esac
run_stage three bash -c "$sleeper" three "$marks"
END

# slept MARKS COUNT: whether COUNT sleeps of the stages have written their ids into MARKS.
slept() {
    [ "$(wc -l <"$1")" -ge "$2" ]
}

# stage_ended PID: whether the process PID has ended.
stage_ended() {
    ! stage_running "$1"
}

# stopped ROW MODE STATUS [SIGNAL TO]: runs the script in its own process group and, once every
# stage sleeps, gives SIGNAL to the script alone (TO "script") or to its group (TO "group"), or
# nothing; then requires the exit status STATUS and that no sleep of any stage still runs.
stopped() {
    local row=$1 mode=$2 expected=$3 signal=${4:-} to=${5:-} marks=$work/$1.marks pid status=0
    local want=6
    [ "$mode" != fail ] || want=4
    echo "Row $row"
    : >"$marks"
    set -m
    (cd "$project" && exec bash "$work/script.sh" "$mode" "$marks") >"$work/$row.out" 2>&1 &
    pid=$!
    set +m
    if [ -n "$signal" ]; then
        wait_until slept "$marks" "$want" || fail "$row: the stages never all slept"
        [ "$(wc -l <"$marks")" -eq "$want" ] || fail "$row: the stages never all slept"
        if [ "$to" = group ]; then kill "-$signal" -- "-$pid"; else kill "-$signal" "$pid"; fi
    fi
    if ! wait_until stage_ended "$pid"; then
        kill -KILL -- "-$pid" 2>/dev/null || true
        fail "$row: the script still ran after ten minutes, its stages asleep for a day"
    fi
    wait "$pid" || status=$?
    [ "$status" -eq "$expected" ] || { cat "$work/$row.out" >&2; fail "$row: status $status, not $expected"; }
    local sleeper
    for sleeper in $(<"$marks"); do
        # A sleep just killed is gone once this machine's first process has reaped it.
        wait_until stage_ended "$sleeper" || fail "$row: the stage's sleep $sleeper still runs"
    done
}

stopped sigterm-to-the-script stop 143 TERM script
stopped sigint-to-the-group stop 130 INT group
stopped failure-of-the-script fail 1
stopped failure-of-a-background-stage stage-fails 5
stopped failure-of-a-targets-preparation preparation-fails 1

# failed ROW LINE...: requires the lines LINE in what the script of row ROW said.
failed() {
    local row=$1 out wanted
    shift
    out=$(<"$work/$row.out")
    for wanted in "$@"; do
        grep -q -F -x -- "$wanted" <<<"$out" || { echo "$out" >&2; fail "$row: no line: $wanted"; }
    done
}
failed failure-of-a-background-stage "about to fail" "planted failed (status 5)"
failed failure-of-a-targets-preparation "planted's preparation failed (status 1)"

echo "Row finish"
status=0
(cd "$project" && exec bash "$work/script.sh" finish "$work/finish") >"$work/finish.out" 2>&1 ||
    status=$?
out=$(<"$work/finish.out")
[ "$status" -eq 3 ] || { echo "$out" >&2; fail "finish: status $status, not 3"; }
for wanted in "said in the background" "heard SIGINT in the background" \
    "heard SIGINT in the foreground" "about to fail" "fails failed (status 3)"; do
    grep -q -F -x "$wanted" <<<"$out" || { echo "$out" >&2; fail "finish: no line: $wanted"; }
done
[ "$(cat "$work/finish.exit")" = "EXIT trap in $(cat "$work/finish.script")" ] ||
    { cat "$work/finish.exit" >&2; fail "finish: the script's EXIT trap ran in a stage"; }
echo "PASS"
