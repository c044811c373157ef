#!/usr/bin/env bash
# Puts the program into its application folder. The user's data files there are never touched;
# the help folder is refreshed from the repository. A folder without "Images" gets one with the
# backdrop pictures drawn by make-backdrops (built beside the program); an "Images" folder that
# exists, the user's or ours, is never changed.
set -euo pipefail
binary=$1
appdir=$2
mkdir -p "$appdir"
cp -f "$binary" "$appdir/Selvane"
if [ -d resources/svne.dmfd ]; then
    rm -rf "$appdir/svne.dmfd"
    cp -r resources/svne.dmfd "$appdir/svne.dmfd"
fi

if [ ! -e "$appdir/Images" ] && [ ! -L "$appdir/Images" ]; then
    # Drawn into a folder of its own and moved into place whole, so a failed run leaves no
    # half-filled "Images" that a later run would take for the user's.
    tool="$(dirname "$binary")/make-backdrops"
    work=$(mktemp -d "$appdir/.Images.XXXXXX")
    chmod "$(umask -S)" "$work" # a folder like any other, not mktemp's private one
    trap 'rm -rf "$work"' EXIT
    # -T: never into a folder that appeared meanwhile.
    if ! { [ -x "$tool" ] && "$tool" "$work" && mv -T "$work" "$appdir/Images"; }; then
        echo "stage-app: no backdrop pictures made; the program runs without them" >&2
    fi
fi
