#!/usr/bin/env bash
# Stages run in the background (scripts/lib/stages.sh, as scripts/test runs them): a finished
# stage's output is shown when it is waited for, and a failed one fails the script with its
# status, naming it. A script stopped by SIGTERM to it alone (a CI timeout), by SIGINT to its
# process group (Ctrl-C) or by a failure of its own ends every stage it started, the one it was
# waiting for too, with every process each started, the ones it left in the background among
# them. Run from the project folder PROJECT.
. "$(dirname "$0")/../support/strict.sh"
. "$(dirname "$0")/../support/fail.sh"
project=$(realpath "$1")
. "$project/scripts/lib/stages.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# script.sh MODE MARKS: a script with two stages in the background and one it waits for, each of
# which writes the ids of its two sleeps into MARKS and sleeps; then, in MODE "fail", a failure of
# its own. In MODE "finish", one stage that says something and one that fails.
cat >"$work/script.sh" <<'END'
set -euo pipefail
mode=$1 marks=$2
. scripts/lib/build.sh
. scripts/lib/stages.sh
trap 'stop_stages' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
sleeper='sleep 300 & echo $! >>"$1"; sleep 301 & echo $! >>"$1"; wait'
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
    start_stage fails "$marks.fails.log" bash -c 'echo "about to fail"; exit 3'
    finish_stage says
    finish_stage fails
    exit 0
fi
start_stage one "$marks.one.log" bash -c "$sleeper" one "$marks"
start_stage two "$marks.two.log" bash -c "$sleeper" two "$marks"
if [ "$mode" = fail ]; then
    until [ "$(wc -l <"$marks")" -ge 4 ]; do sleep 0.05; done
    false
fi
run_stage three bash -c "$sleeper" three "$marks"
END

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
        for _ in $(seq 300); do
            [ "$(wc -l <"$marks")" -lt "$want" ] || break
            sleep 0.05
        done
        [ "$(wc -l <"$marks")" -eq "$want" ] || fail "$row: the stages never all slept"
        if [ "$to" = group ]; then kill "-$signal" -- "-$pid"; else kill "-$signal" "$pid"; fi
    fi
    wait "$pid" || status=$?
    [ "$status" -eq "$expected" ] || { cat "$work/$row.out" >&2; fail "$row: status $status, not $expected"; }
    local sleeper tries
    for sleeper in $(<"$marks"); do
        # A sleep just killed is gone once this machine's first process has reaped it.
        for tries in $(seq 100); do
            stage_running "$sleeper" || continue 2
            sleep 0.05
        done
        fail "$row: the stage's sleep $sleeper still runs"
    done
}

stopped sigterm-to-the-script stop 143 TERM script
stopped sigint-to-the-group stop 130 INT group
stopped failure-of-the-script fail 1

echo "Row finish"
status=0
(cd "$project" && exec bash "$work/script.sh" finish "$work/finish") >"$work/finish.out" 2>&1 ||
    status=$?
out=$(<"$work/finish.out")
[ "$status" -eq 3 ] || { echo "$out" >&2; fail "finish: status $status, not 3"; }
for wanted in "said in the background" "about to fail" "fails failed (status 3)"; do
    grep -q -F -x "$wanted" <<<"$out" || { echo "$out" >&2; fail "finish: no line: $wanted"; }
done
[ "$(cat "$work/finish.exit")" = "EXIT trap in $(cat "$work/finish.script")" ] ||
    { cat "$work/finish.exit" >&2; fail "finish: the script's EXIT trap ran in a stage"; }
echo "PASS"
