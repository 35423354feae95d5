# The fuzz target (scripts/lib/targets.sh): the libFuzzer targets of tests/fuzz/ built with clang
# on this machine, and as its tests each run for STATCALC_FUZZ_SECONDS seconds (60 unless set),
# side by side: the search, the best allocation against the brute force, and the number
# conversions against Qt's. New inputs each finds go to
# its corpus in its folder; a finding is written there and fails the run. It makes nothing to
# ship.

. targets/linux/packages.sh

TARGET_SUMMARY="the fuzz targets of the search, the best allocation and the number conversions, built with clang and run"
TARGET_FOLDER=build-fuzz
# clang with its sanitizer and libFuzzer runtime; the unversioned names follow each Debian
# release's default clang.
TARGET_PACKAGES=("${DESKTOP_BUILD_PACKAGES[@]}" clang libclang-rt-dev)
TARGET_CMAKE_OPTIONS=(-DCMAKE_CXX_COMPILER=clang++ -DSTATCALC_FUZZ=ON -DBUILD_TESTING=OFF)

# target_tests FOLDER: the three targets fuzz side by side, each on a core of its own where there
# are enough; each one's summary follows once it is done, in order. A stop, or the end of the
# script, ends them.
target_tests() {
    local folder=$1 seconds=${STATCALC_FUZZ_SECONDS:-60} index status=0
    if [[ ! $seconds =~ ^[1-9][0-9]*$ ]]; then
        echo "STATCALC_FUZZ_SECONDS is \"$seconds\", not a number of seconds" >&2
        return 2
    fi
    FUZZERS=() FUZZ_LOGS=()
    # A stop ends the script through this trap too (scripts/lib/traps.sh).
    trap 'kill "${FUZZERS[@]}" 2>/dev/null || true' EXIT
    start_fuzzing "$folder" "$seconds" SearchFuzzer "the search" corpus fuzz.log \
        tests/fuzz/fields.dict tests/fuzz/seeds
    start_fuzzing "$folder" "$seconds" BestAllocationFuzzer "the best allocation" best-corpus \
        best-fuzz.log tests/fuzz/fields.dict tests/fuzz/seeds
    start_fuzzing "$folder" "$seconds" NumberTextFuzzer "the number conversions" number-corpus \
        number-fuzz.log tests/fuzz/number.dict tests/fuzz/number-seeds
    # Any target's failure or finding is the run's.
    for index in "${!FUZZERS[@]}"; do
        wait "${FUZZERS[$index]}" || status=1
        # The summary: the start, the final statistics and any finding with its stack, without
        # the many progress lines and the dictionary that libFuzzer recommends from the run.
        awk '/^###### Recommended dictionary/ { skip = 1 }
            !skip && !/^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse)/
            /^###### End of recommended dictionary/ { skip = 0 }' "${FUZZ_LOGS[$index]}"
    done
    FUZZERS=()
    return "$status"
}

# start_fuzzing FOLDER SECONDS TARGET WHAT CORPUS LOG DICTIONARY SEEDS: starts one target of FOLDER
# in the background for SECONDS, its corpus and log in FOLDER.
start_fuzzing() {
    local folder=$1 seconds=$2 target=$3 what=$4 corpus=$1/$5 log=$1/$6 dictionary=$7 seeds=$8
    mkdir -p "$corpus"
    echo "Fuzzing $what for $seconds seconds (the whole log: $log)"
    "$folder/tests/fuzz/$target" -max_total_time="$seconds" -max_len=512 \
        -dict="$dictionary" -artifact_prefix="$folder/" -print_final_stats=1 \
        "$corpus" "$seeds" >"$log" 2>&1 &
    FUZZERS+=("$!") FUZZ_LOGS+=("$log")
}
