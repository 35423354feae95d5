#!/usr/bin/env bash
# The Qt driver (scripts/lib/qt.sh) on a made-up source whose build takes its time: a build
# stopped halfway, by SIGTERM or by a failing step, leaves nothing in the cache but the key's log
# and lock, and none of its processes running, and its caller's traps still run; a build let
# finish gives a complete Qt with its licences, which the next run uses without building, and
# gives the caller its traps back; a Qt that neither the package lists nor the source index know
# is told in one line. Run from the project folder PROJECT.
. "$(dirname "$0")/../support/strict.sh"
. "$(dirname "$0")/../support/wait.sh"
project=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source_dir=$work/source
mkdir -p "$source_dir/debian"
cat >"$source_dir/debian/changelog" <<'END'
madeup-qt (1.0-1) unstable; urgency=medium

  * A source as small as a test needs.

 -- Statcalc <maintainers@example.org>  Mon, 01 Jan 2024 00:00:00 +0000
END
echo "Licence text" >"$source_dir/COPYING"
# configure MODE MARKER ... -prefix PREFIX: a Makefile whose build, in MODE "finish", compiles one
# file; in "sleep", says so in MARKER with its shell's process id and sleeps; in "fail", leaves a
# file and fails.
cat >"$source_dir/configure" <<'END'
#!/bin/sh
mode=$1 marker=$2 prefix=$4
case $mode in
finish) build='echo "cc -c part.c -o part.o"' ;;
sleep) build="echo \"cc -c part.c -o part.o\"; echo \$\$\$\$ >$marker; exec sleep 120" ;;
fail) build='touch part.o; exit 3' ;;
*)
    echo "configure: no such mode: $mode" >&2
    exit 2
    ;;
esac
printf 'all:\n\t%s\ninstall:\n\tmkdir -p %s/lib && touch %s/lib/libmadeup.a\n' \
    "$build" "$prefix" "$prefix" >Makefile
END
chmod +x "$source_dir/configure"

# The recipe, whose configure arguments follow MODE; and a script that runs the driver on it:
# run.sh CACHE MODE [SOURCE], with traps of its own that write into CACHE.traps, and which it
# writes into CACHE.after once it has its Qt.
cat >"$work/recipe.sh" <<'END'
QT_NAME="Made-up Qt" QT_SOURCE_PACKAGE=madeup-qt QT_LISTED_PACKAGE=madeup-qt-dev
QT_KEY_PREFIX=madeup QT_PATCHES=() QT_KEY_PACKAGES=(bash)
qt_configure_arguments() { printf '%s\n' "$mode" "$marker" -prefix "$3"; }
qt_prepare() { echo "PATH=$QT_BUILD_PATH"; }
END
cat >"$work/run.sh" <<'END'
set -euo pipefail
cache=$1 mode=$2 source=${3:-} marker=$(dirname "$0")/marker
trap 'echo "caller EXIT trap" >>"$cache.traps"' EXIT
trap 'echo "caller TERM trap" >>"$cache.traps"' TERM
. scripts/lib/qt.sh
ensure_qt "$(dirname "$0")/recipe.sh" "$cache" ${source:+"$source"}
trap -p EXIT TERM INT HUP >"$cache.after"
END

# run_driver CACHE MODE [SOURCE]: runs the driver in the background, its output in CACHE.out;
# sets pid.
run_driver() {
    (cd "$project" && exec bash "$work/run.sh" "$@") >"$1.out" 2>&1 &
    pid=$!
}

# only_log_and_lock CACHE: fails unless CACHE holds just one key's .lock and its .log, with the
# build's output in it.
only_log_and_lock() {
    local listing log
    listing=$(cd "$1" && shopt -s dotglob nullglob && printf '%s ' *)
    log=${listing%%.lock *}.log
    { [ "$listing" = "${log%.log}.lock $log " ] && [ -s "$1/$log" ]; } ||
        { echo "the cache holds: $listing" >&2; cat "$1.out" >&2; return 1; }
}

echo "Row sigterm: a build stopped by SIGTERM while it compiles"
cache=$work/sigterm
run_driver "$cache" sleep "$source_dir"
wait_until test -s "$work/marker" ||
    { cat "$cache.out" >&2; echo "the build never started" >&2; exit 1; }
build_pid=$(<"$work/marker")
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || { cat "$cache.out" >&2; echo "status $status, not 143" >&2; exit 1; }
only_log_and_lock "$cache"
! kill -0 "$build_pid" 2>/dev/null || { echo "the build's process $build_pid still runs" >&2; exit 1; }
[ "$(cat "$cache.traps")" = "caller TERM trap"$'\n'"caller EXIT trap" ] ||
    { cat "$cache.traps" >&2; echo "the caller's traps did not run, or not in order" >&2; exit 1; }

echo "Row failing-step: a build whose compile step fails"
cache=$work/failing-step
run_driver "$cache" fail "$source_dir"
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || { cat "$cache.out" >&2; echo "status $status, not 1" >&2; exit 1; }
only_log_and_lock "$cache"
[ "$(grep -c -E 'compiling on [0-9]+ cores failed \(status 2\); the log is .*\.log$' "$cache.out")" -eq 1 ] ||
    { cat "$cache.out" >&2; echo "the failure does not name the step and the log" >&2; exit 1; }

echo "Row finished: a build let finish, then used as it is"
cache=$work/finished
run_driver "$cache" finish "$source_dir"
wait "$pid" || { cat "$cache.out" >&2; exit 1; }
cat >"$work/traps" <<'END'
trap -- 'echo "caller EXIT trap" >>"$cache.traps"' EXIT
trap -- 'echo "caller TERM trap" >>"$cache.traps"' SIGTERM
END
cmp "$work/traps" "$cache.after" ||
    { cat "$cache.after" >&2; echo "the caller's traps are not its own again" >&2; exit 1; }
[ "$(cat "$cache.traps")" = "caller EXIT trap" ] || { cat "$cache.traps" >&2; exit 1; }
prefix=$(sed -n 's/^Made-up Qt: //p' "$cache.out")
for file in .complete build.log source-package key-inputs.txt lib/libmadeup.a licenses/COPYING; do
    [ -f "$prefix/$file" ] || { cat "$cache.out" >&2; echo "no $file in $prefix" >&2; exit 1; }
done
# What the key covers, beside the Qt: the recipe and the driver by digest, the configure
# arguments with the installation folder left out, and the key packages with what they need.
inputs=$(<"$prefix/key-inputs.txt")
for wanted in "file $work/recipe.sh $(sha256sum <"$work/recipe.sh" | cut -d ' ' -f 1)" \
    "file scripts/lib/qt.sh $(sha256sum <"$project/scripts/lib/qt.sh" | cut -d ' ' -f 1)" \
    "configure finish" "configure -prefix" "configure PREFIX" \
    "package bash $(dpkg-query --show --showformat='${Version} ${Architecture}' bash)" \
    "package libc6 $(dpkg-query --show --showformat='${Version} ${Architecture}' libc6:"$(dpkg --print-architecture)")"; do
    grep -q -x -F "$wanted" <<<"$inputs" ||
        { echo "$inputs" >&2; echo "key-inputs.txt lacks: $wanted" >&2; exit 1; }
done
[ "$(grep -c -F "$cache" <<<"$inputs")" -eq 0 ] ||
    { echo "$inputs" >&2; echo "the key names the cache folder" >&2; exit 1; }
run_driver "$cache" finish "$source_dir"
wait "$pid"
[ "$(grep -c -F Building "$cache.out")" -eq 0 ] || { cat "$cache.out" >&2; exit 1; }
[ "$(sed -n 's/^Made-up Qt: //p' "$cache.out")" = "$prefix" ]

echo "Row changed-recipe: a recipe changed in a comment alone still gives a Qt of its own"
echo "# a changed recipe" >>"$work/recipe.sh"
run_driver "$cache" finish "$source_dir"
wait "$pid" || { cat "$cache.out" >&2; exit 1; }
[ "$(grep -c -F Building "$cache.out")" -eq 1 ] || { cat "$cache.out" >&2; exit 1; }
changed=$(sed -n 's/^Made-up Qt: //p' "$cache.out")
{ [ -n "$changed" ] && [ "$changed" != "$prefix" ] && [ -f "$changed/.complete" ]; } ||
    { cat "$cache.out" >&2; echo "the changed recipe's Qt is not a new one" >&2; exit 1; }

echo "Row unknown-package: Debian's source, on a machine whose apt knows no such Qt"
cache=$work/unknown-package
# No apt sources at all, so that the source index is read, and found empty, without the network.
mkdir -p "$work/no-sources"
printf 'Dir::Etc::SourceList "/dev/null";\nDir::Etc::SourceParts "%s";\n' "$work/no-sources" \
    >"$work/no-sources.conf"
APT_CONFIG=$work/no-sources.conf run_driver "$cache" finish
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || { cat "$cache.out" >&2; echo "status $status, not 1" >&2; exit 1; }
[ "$(grep -c -E "^No Made-up Qt in $cache yet, .* for madeup-qt could not be read: .* do not know madeup-qt-dev either \(apt-get update" "$cache.out")" -eq 1 ] ||
    { cat "$cache.out" >&2; echo "the stop does not say why" >&2; exit 1; }
[ -z "$(ls -A "$cache")" ] || { ls -A "$cache" >&2; echo "the cache is not empty" >&2; exit 1; }
echo "PASS"
