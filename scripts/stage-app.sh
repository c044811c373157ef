#!/usr/bin/env bash
# Puts the program into its application folder. The user's data files there are never touched;
# the help folder is refreshed from the repository.
set -euo pipefail
binary=$1
appdir=$2
mkdir -p "$appdir"
cp -f "$binary" "$appdir/Selvane"
if [ -d resources/svne.dmfd ]; then
    rm -rf "$appdir/svne.dmfd"
    cp -r resources/svne.dmfd "$appdir/svne.dmfd"
fi
