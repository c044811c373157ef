#!/usr/bin/env bash
# Races whole programs on one folder for as many trials as asked, on a private desktop, and counts
# the trials where exactly one window came up and every other start handed over to it (with status
# 0), in each race of the desktop tests: 3 and 8 programs at once, with loops that spin beside them,
# or sharing one processor with them. `make test` runs a few trials of each; this is for hundreds.
#   onecopy-races.sh TEST_DESKTOP TRIALS [PROGRAM] [CASE...]
# TEST_DESKTOP: the desktop test program (build/test/test_desktop). PROGRAM: the program to race
# (the release build's, build/release/Selvane; by default the one built beside the tests). CASE: the
# races to run, by their index (0: 3 with loops beside, 1: 8 with loops beside, 2: 3 on one
# processor, 3: 8 on one processor); all by default. Each trial is one run of the test, so a trial
# that fails does not stop the count.
set -uo pipefail

if [ $# -lt 2 ]; then
    sed -n '2,11p' "$0" >&2
    exit 2
fi
tests=$(realpath "$1")
trials=$2
shift 2
if [ $# -gt 0 ] && [ -x "$1" ] && [ ! -d "$1" ]; then
    export SELVANE_PROGRAM=$(realpath "$1")
    shift
fi
cases=("$@")
names=("3 at once, loops beside" "8 at once, loops beside" "3 at once, on one processor with loops"
    "8 at once, on one processor with loops")
[ ${#cases[@]} -gt 0 ] || cases=(0 1 2 3)
for c in "${cases[@]}"; do
    if ! [[ $c =~ ^[0-3]$ ]]; then
        echo "onecopy-races: no race $c (a program that is not there, or a case other than 0 to 3)" >&2
        exit 2
    fi
done

here=$(dirname "$(realpath "$0")")
source_dir=$(realpath "$here/../..")
export SELVANE_RACE_TRIALS=1
export LSAN_OPTIONS="suppressions=$source_dir/tests/lsan.supp:print_suppressions=0"
log=$(mktemp -d)
status=0
cd "$(dirname "$tests")" || exit 1
for c in "${cases[@]}"; do
    "$here/on-desktop.sh" "$tests" --gtest_filter="Starts/WholeProgramRaceTest.*/$c" \
        --gtest_repeat="$trials" >"$log/race-$c.log" 2>&1
    ran=$(grep -c '^\[ RUN      \] Starts/' "$log/race-$c.log")
    passed=$(grep -c '^\[       OK \] Starts/' "$log/race-$c.log")
    failed=$((ran - passed))
    what=${names[$c]:-race $c}
    echo "$what${SELVANE_RACE_LOOPS:+ ($SELVANE_RACE_LOOPS loops)}: $passed of $ran trials passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "$passed" -eq "$trials" ] || status=1
done
echo "logs: $log"
exit $status
