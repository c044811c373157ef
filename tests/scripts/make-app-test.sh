#!/usr/bin/env bash
# "make run" stages the program into ~/Selvane, or the APP_DIR named on make's command line,
# puts that folder into the menu entry and starts the program there, whatever characters the
# home folder's or APP_DIR's name holds; the folder an earlier version kept in the checkout is
# still copied to the new place. The release build is not made (make -o release): a stand-in
# program takes its place.
#
#     make-app-test.sh CHECKOUT
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/checks.sh"
. "$here/app-folders.sh"
repo=$(realpath -- "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
started="$tmp/started"
# Only what this test gives make: nothing of a make that runs this test, nor a folder of the
# environment's own.
unset MAKEFLAGS MFLAGS MAKELEVEL SELVANE_APP_DIR XDG_DATA_HOME
export APP_DIR="$tmp/not chosen"

# A checkout of its own, so that staging finds the earlier folder of this test and no other.
checkout="$tmp/checkout"
mkdir -p "$checkout/Selvane"
cp -r "$repo/Makefile" "$repo/scripts" "$repo/resources" "$checkout/"
echo songs >"$checkout/Selvane/lyrics6.svd"
stand_in "$tmp/bin/Selvane" "$started"

# make run as a person types it, with HOME and the words given; where the program then ran.
make_run() {
    local home=$1
    shift
    rm -f "$started"
    HOME=$home make -s -C "$checkout" -o release run SKIP_DEPS=1 RELEASE_DIR="$tmp/bin" "$@" \
        >"$tmp/said" 2>&1 || { cat "$tmp/said" >&2; return 1; }
    head -n1 "$started"
}
# The menu entry in the data folder DATA names FOLDER, and starts the program there.
entry_names() {
    local entry="$1/applications/selvane.desktop"
    [ "$(entry_value "$entry" Path)" = "$2" ] &&
        [ "$(rm -f "$started" && start_entry "$entry" && head -n1 "$started")" = "$2" ]
}

for name in "${folder_names[@]}"; do
    home="$tmp/homes/$name"
    mkdir -p -- "$home"
    check "$name as the home folder: the program runs in ~/Selvane" \
        [ "$(make_run "$home")" = "$home/Selvane" ]
    check "$name as the home folder: the earlier folder's data copied" \
        cmp -s "$checkout/Selvane/lyrics6.svd" "$home/Selvane/lyrics6.svd"
    check "$name as the home folder: the entry names ~/Selvane" entry_names "$home/.local/share" "$home/Selvane"

    folder="$tmp/chosen/$name"
    check "$name as APP_DIR: the program runs there" \
        [ "$(make_run "$tmp/home" APP_DIR="$folder")" = "$folder" ]
    check "$name as APP_DIR: the entry names it" entry_names "$tmp/home/.local/share" "$folder"
done
# A relative APP_DIR lies in the checkout, as make is run there.
check "a relative APP_DIR starting with a dash" [ "$(make_run "$tmp/home" APP_DIR=-dash)" = "$checkout/-dash" ]
check "APP_DIR in the environment alone chooses nothing" [ ! -e "$APP_DIR" ]

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "make app: all checks passed"
