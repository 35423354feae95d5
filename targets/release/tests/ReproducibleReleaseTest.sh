#!/usr/bin/env bash
# Builds the release twice, from two clones of the checked-out commit (with its uncommitted
# changes, if any) at different paths under different names, one after the other with different
# umasks, locales and time zones, and requires the same bytes in every file of both dist/ folders.
# Where two files differ, diffoscope shows where; its full reports stay in build-release-check/.
# Both builds use the same cached Qts and Debian roots. Then the record is checked against the
# roots it names.
set -euo pipefail
cd "$(dirname "$0")/../../.."
. scripts/lib/machine-packages.sh
. scripts/lib/clone.sh
ensure_packages git diffoscope-minimal locales tzdata

top=$PWD
reports=$top/build-release-check
rm -rf "$reports"
mkdir -p "$reports"
work=$(mktemp -d "${TMPDIR:-/tmp}/statcalc-rebuild.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$(date +%s)

# A Korean locale of the test's own, made from the locales package's sources, so that the
# machine's locale set-up stays as it is.
mkdir "$work/locales"
localedef -i ko_KR -f UTF-8 "$work/locales/ko_KR.UTF-8"

# release DIR UMASK VARIABLE=VALUE...: clones into DIR and runs targets/release/build there.
release() {
    local dir=$1 mask=$2
    shift 2
    echo "Release in $dir (umask $mask, $*)"
    mkdir -p "$(dirname "$dir")"
    # The whole output goes to the log; the lines that say which package is being built, and how
    # long it took, are shown as they come, for each release takes minutes.
    (umask "$mask" && clone_checkout "$dir" && cd "$dir" && env "$@" targets/release/build) 2>&1 |
        tee "$dir.log" | { grep --line-buffered -E '^== Release: ' || true; } ||
        { tail -n 40 "$dir.log"; echo "the release build in $dir failed"; exit 1; }
}
# The second build starts when the first has ended, so the times of every file differ too.
release "$work/first/statcalc" 022 LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC
release "$work/another-place/deeper/calc-clone" 077 LOCPATH="$work/locales" \
    LANG=ko_KR.UTF-8 LC_ALL=ko_KR.UTF-8 TZ=Asia/Seoul

first=$work/first/statcalc/dist
second=$work/another-place/deeper/calc-clone/dist
[ -s "$first/SHA256SUMS" ] || { echo "the release left no SHA256SUMS"; exit 1; }
names=$(cd "$first" && ls)
[ "$names" = "$(cd "$second" && ls)" ] ||
    { echo "the two dist/ folders hold different files:"; diff <(ls "$first") <(ls "$second") || true; exit 1; }
status=0
for name in $names; do
    if cmp -s "$first/$name" "$second/$name"; then
        echo "same bytes: $name"
        continue
    fi
    status=1
    report=$reports/$name.txt
    diffoscope --no-progress --text "$report" "$first/$name" "$second/$name" >/dev/null 2>&1 || true
    # The headings of diffoscope's report name each member and section that differs.
    grep -E '^[│ ]*[├└]── ' "$report" >"$report.where" || true
    echo "DIFFERENT: $name (diffoscope's full report: $report); the parts that differ:"
    sed -n '1,40p' "$report.where"
    echo "and the report's first lines:"
    sed -n '3,22p' "$report" | cut -c 1-160
done
# The record names what the roots really hold.
bash targets/release/tests/ReleaseRecordTest.sh "$first/BUILDINFO.txt" || status=1
cat "$first/SHA256SUMS"
echo "two release builds compared in $(($(date +%s) - start)) s"
exit "$status"
