# Sourced by the Windows tests' scripts that run statcalc.exe under Wine and an X server.
. "$(dirname "${BASH_SOURCE[0]}")/../../../tests/support/fail.sh"
# How many times a wait on Wine looks, every half second, for what it waits for (a window, a
# program's end, a file) before it counts as a hang: five minutes, for Wine starts and closes
# programs slowly on a busy machine, and a wait ends as soon as the event comes.
WINE_WAIT_POLLS=600
# wait_for_window TITLE: the first window on screen whose title matches the regular expression
# TITLE. Wine names a window some 50 ms before it maps it, and a key pressed in between goes to
# the screen's root window, lost: so only a mapped window counts.
wait_for_window() {
    local windows=""
    for _ in $(seq "$WINE_WAIT_POLLS"); do
        windows=$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)
        [ -z "$windows" ] || { echo "${windows%%$'\n'*}"; return 0; }
        sleep 0.5
    done
    return 1
}
# Whether statcalc.exe runs in this prefix. Wine's process list holds winedbg itself, which shows
# that it was read. While a program is closing, Wine now and then fails to start winedbg at all
# ("ShellExecuteEx failed: Internal error", seen under load): winedbg is started again, up to
# four times, and each try that failed is said in the test's output with what Wine answered.
program_runs() {
    local processes attempt
    for attempt in 1 2 3 4; do
        processes=$(wine winedbg --command "info proc" </dev/null 2>&1) && break
        [ "$attempt" -lt 4 ] || fail "winedbg could not list Wine's processes: $processes"
        echo "winedbg could not list Wine's processes (try $attempt of 4; again in half a" \
            "second): $processes" >&2
        sleep 0.5
    done
    [[ "$processes" == *"'winedbg.exe'"* ]] || fail "Wine's process list lacks winedbg: $processes"
    [[ "${processes,,}" == *"'statcalc.exe'"* ]]
}
# Asks the program to close (WM_CLOSE, as the window's close button does) and waits for its end.
close_program() {
    wine taskkill /im statcalc.exe </dev/null || fail "taskkill could not ask statcalc.exe to close"
    for _ in $(seq "$WINE_WAIT_POLLS"); do
        program_runs || return 0
        sleep 0.5
    done
    fail "the program did not end when its window was asked to close"
}
