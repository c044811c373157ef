#!/usr/bin/env bash
# The start-up bench's own tests: each start must end where the person sees what they came for,
# whatever a build does to flatter it.
#
#     startup-bench-test.sh BENCH STAND_IN PROGRAM CASE
#
#   program     the program, with no songs and with some, and the bare Qt window beside it: each
#               start ends after its window maps, and the floor is in the run
#   late-words  a stand-in that fills the words 1.5 s after the song window shows: the end counts them
#   half-list   a stand-in whose list shows half the library's rows: the start fails, telling the list
#   late-fill   a stand-in whose song window shows its controls 1.2 s after the window, with no
#               songs: the end counts them
#   stopped-bench  a stand-in that stops the bench from just before its song window shows until 2 s
#               later: the end is the last paint's time on the X server's clock, well before the
#               bench read it
# Runs on a desktop (tests/scripts/on-desktop.sh).
set -euo pipefail
bench=$1
stand_in=$2
program=$3
case=$4
report=$(mktemp)
trap 'rm -f "$report"' EXIT

# One round of the bench on PROGRAM with the stand-in's FAULT: its status in $status, its report in
# $report.
run()
{
    status=0
    STAND_IN_FAULT=$1 "$bench" --runs 1 --songs 40 "$2" >"$report" 2>&1 || status=$?
}

# A figure of a start as the bench reports it, without its unit: PROGRAM ("current" or "floor"),
# LIBRARY ("no songs", "40 songs", "bare window"), COLUMN (6 the welcome window's map, 8 the
# window's map, 10 its last paint, 12 the ratio to the floor).
figure()
{
    awk -v program="$1" -v library="$2" -v column="$3" \
        '$2 == program && $3 " " $4 == library && $5 == "found" { print $column; exit }' "$report"
}

failed()
{
    echo "startup-bench-test $case: $1" >&2
    cat "$report" >&2
    exit 1
}

# How long after its window mapped the start with LIBRARY had its last paint, in ms, in $after.
after_map()
{
    after=$(awk -v map="$(figure current "$1" 8)" -v shown="$(figure current "$1" 10)" \
        'BEGIN { if (map != "" && shown != "") print shown - map }')
    [ -n "$after" ] || failed "no start with $1 reported"
}

# The last paint of a start at least MS after its window mapped.
ends_after_map()
{
    after_map "$1"
    awk -v after="$after" -v at_least="$2" 'BEGIN { exit !(after >= at_least) }' ||
        failed "with $1 the end came $after ms after the map, not $2 ms or more"
}

# The last paint of a start less than MS after its window mapped, and not before it.
ends_soon_after_map()
{
    after_map "$1"
    awk -v after="$after" -v below="$2" 'BEGIN { exit !(after >= 0 && after < below) }' ||
        failed "with $1 the end came $after ms after the map, not from 0 to less than $2 ms"
}

case $case in
program)
    run "" "$program"
    [ "$status" = 0 ] || failed "the bench failed on the program"
    for library in "no songs" "40 songs"; do
        ends_after_map "$library" 0
        [ -n "$(figure current "$library" 12)" ] || failed "with $library no ratio to the floor"
    done
    [ -n "$(figure floor "bare window" 10)" ] || failed "no start of the bare window reported"
    ;;
late-words)
    run late-words "$stand_in"
    [ "$status" = 0 ] || failed "the bench failed on a start that fills the words late"
    ends_after_map "40 songs" 1000
    ;;
half-list)
    run half-list "$stand_in"
    [ "$status" != 0 ] || failed "the bench passed a list of half the rows"
    grep -q "the song window's list did not show" "$report" || failed "the failure did not tell the list"
    ;;
late-fill)
    run late-fill "$stand_in"
    [ "$status" = 0 ] || failed "the bench failed on a start that fills the window late"
    ends_after_map "no songs" 1000
    ;;
stopped-bench)
    run stopped-bench "$stand_in"
    [ "$status" = 0 ] || failed "the bench failed when it was stopped as the window showed"
    for library in "no songs" "40 songs"; do
        ends_soon_after_map "$library" 1000
    done
    ;;
*)
    failed "no such case"
    ;;
esac
