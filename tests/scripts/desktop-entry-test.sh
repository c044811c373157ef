#!/usr/bin/env bash
# The menu entry starts the program in its application folder, whatever characters the folder's
# name holds; it is a valid desktop entry; making it again leaves one entry and one icon.
#
#     desktop-entry-test.sh INSTALL_SCRIPT
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
install=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/data"
entry="$XDG_DATA_HOME/applications/selvane.desktop"

# A stand-in for the program that notes where it was started.
stand_in() {
    mkdir -p "$1"
    printf '#!/bin/sh\npwd >"%s/started"\n' "$tmp" >"$1/Selvane"
    chmod +x "$1/Selvane"
}

# Launched as a desktop launches it (GLib's gio); the folder it ran in, once it has.
launched_in() {
    rm -f "$tmp/started"
    gio launch "$entry" >/dev/null 2>&1 || return 1
    for _ in $(seq 100); do
        [ -s "$tmp/started" ] && { cat "$tmp/started"; return 0; }
        sleep 0.1
    done
    return 1
}

for name in 'Selvane' 'My Songs' 'St John'"'"'s $HOME "quoted" `x` back\slash'; do
    folder="$tmp/folders/$name"
    stand_in "$folder"
    bash "$install" "$folder" >/dev/null
    check "$name: the entry validates" desktop-file-validate "$entry"
    check "$name: the program starts in its folder" [ "$(launched_in)" = "$folder" ]
    icon=$(sed -n 's/^Icon=//p' "$entry")
    check "$name: the icon is there" [ -s "$icon" ]
done

# Made again: the same one entry and one icon, nothing left beside them.
bash "$install" "$tmp/folders/Selvane" >/dev/null
bash "$install" "$tmp/folders/Selvane" >/dev/null
check "one entry" [ "$(find "$XDG_DATA_HOME" -type f | sort | tr '\n' ' ')" = \
    "$XDG_DATA_HOME/applications/selvane.desktop $XDG_DATA_HOME/icons/hicolor/scalable/apps/selvane.svg " ]
check "the entry names the folder staged last" [ "$(launched_in)" = "$tmp/folders/Selvane" ]

# A folder name no desktop reads alike gets no entry, says so, and is no failure.
before=$(cat "$entry")
stand_in "$tmp/folders/100%"
check "a % in the name is no failure" bash "$install" "$tmp/folders/100%" 2>"$tmp/said"
check "it says why" grep -q 'no menu entry made' "$tmp/said"
check "the earlier entry stays" [ "$(cat "$entry")" = "$before" ]

[ "$failures" -eq 0 ] && echo "desktop entry: all checks passed"
exit "$failures"
