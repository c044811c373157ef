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
stand_in "$tmp/bin/Selvane" "$started"

# make run in CHECKOUT as a person types it, with HOME and the words given; the folder the program
# then ran in.
make_run() {
    local checkout=$1 home=$2
    shift 2
    rm -f "$started" "$tmp/staged" "$tmp/entered"
    HOME=$home make -s -C "$checkout" -o release run SKIP_DEPS=1 RELEASE_DIR="$tmp/bin" "$@" \
        >"$tmp/said" 2>&1 || { cat "$tmp/said" >&2; return 1; }
    head -n1 "$started"
}

# A checkout whose two scripts only note the folder they are given (staging puts the program there
# for make run to start): what make hands on, for every name in the table.
noting="$tmp/noting"
mkdir -p "$noting/scripts"
cp "$repo/Makefile" "$noting/"
printf '#!/bin/sh\nprintf %%s "$2" >"%s"\nmkdir -p -- "$2" && cp -- "$1" "$2/Selvane"\n' "$tmp/staged" \
    >"$noting/scripts/stage-app.sh"
printf '#!/bin/sh\nprintf %%s "$1" >"%s"\n' "$tmp/entered" >"$noting/scripts/install-desktop-entry.sh"
chmod +x "$noting/scripts/"*.sh
# Given RAN, where the program ran: both scripts were given FOLDER, and the program ran in it (or
# in RAN_IN, where a relative FOLDER lies).
handed_on() {
    [ "$1" = "${3:-$2}" ] && [ "$(cat "$tmp/staged")" = "$2" ] && [ "$(cat "$tmp/entered")" = "$2" ]
}

for name in "${folder_names[@]}"; do
    home="$tmp/homes/$name"
    mkdir -p -- "$home"
    check "$name as the home folder: ~/Selvane handed on" \
        handed_on "$(make_run "$noting" "$home")" "$home/Selvane"
    folder="$tmp/chosen/$name"
    check "$name as APP_DIR: handed on" \
        handed_on "$(make_run "$noting" "$tmp/home" APP_DIR="$folder")" "$folder"
done
# A relative APP_DIR lies in the checkout, as make is run there.
check "a relative APP_DIR starting with a dash" \
    handed_on "$(make_run "$noting" "$tmp/home" APP_DIR=-dash)" -dash "$noting/-dash"
check "APP_DIR in the environment alone chooses nothing" [ ! -e "$APP_DIR" ]

# The whole way, with the real scripts: the earlier folder's data are copied, and the menu entry
# starts the program in the folder.
checkout="$tmp/checkout"
mkdir -p "$checkout/Selvane"
cp -r "$repo/Makefile" "$repo/scripts" "$repo/resources" "$checkout/"
echo songs >"$checkout/Selvane/lyrics6.svd"
entry_starts_in() {
    local entry="$1/applications/selvane.desktop"
    [ "$(entry_value "$entry" Path)" = "$2" ] &&
        [ "$(rm -f "$started" && start_entry "$entry" && head -n1 "$started")" = "$2" ]
}
name='dol$lar "q" 50% \ é'
home="$tmp/whole/home/$name"
check "the home folder: the program runs in ~/Selvane" [ "$(make_run "$checkout" "$home")" = "$home/Selvane" ]
check "the home folder: the earlier folder's data copied" \
    cmp -s "$checkout/Selvane/lyrics6.svd" "$home/Selvane/lyrics6.svd"
check "the home folder: the entry starts ~/Selvane" entry_starts_in "$home/.local/share" "$home/Selvane"
folder="$tmp/whole/chosen/$name"
check "APP_DIR: the program runs there" \
    [ "$(make_run "$checkout" "$tmp/home" APP_DIR="$folder")" = "$folder" ]
check "APP_DIR: the entry starts it" entry_starts_in "$tmp/home/.local/share" "$folder"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "make app: all checks passed"
