#!/usr/bin/env bash
# Programs of this build start: a small one that starts as they all do calls into a delay-loaded
# DLL. Every other Windows test that runs a program waits for this one, so a build whose programs
# crash at start fails here once, with the likely cause, instead of in each suite.
set -euo pipefail
exe=$1
. "$(dirname "$0")/../../../tests/support/fail.sh"

status=0
output=$(wine "$exe" </dev/null 2>&1) || status=$?
echo "$output"
[ "$status" -ne 0 ] || exit 0

# objdump gives a section's flags on the line after its name.
sections=$(x86_64-w64-mingw32-objdump -h "$exe")
import_flags=$(awk '$2 == ".idata" { getline; print }' <<<"$sections")
if [[ "$import_flags" == *READONLY* ]]; then
    fail "the program crashed (exit status $status) at its first call into a delay-loaded DLL." \
        "The linker put the import address table (.idata) in a read-only section, as binutils" \
        "2.44 and later do, and MinGW-w64's delay-load helper writes into it: the start-up code" \
        "in targets/windows/SystemDllSearch.cpp must make the table writable before anything calls a" \
        "delay-loaded DLL."
fi
fail "the program did not start (exit status $status); every program of this build starts the" \
    "same way (targets/windows/SystemDllSearch.cpp, targets/windows/DllSearch.cmake), so the other Windows tests" \
    "are not run."
