#!/usr/bin/env bash
# Puts the program into its application folder. The user's data files there are never touched;
# the help folder is refreshed from the repository. A folder without "Images" gets one with the
# backdrop pictures drawn by make-backdrops (built beside the program); an "Images" folder that
# exists, the user's or ours, is never changed.
#
#     stage-app.sh BINARY APPDIR [EARLIER_APPDIR]
#
# EARLIER_APPDIR is where an earlier version kept the application folder. When APPDIR does not
# exist yet and the earlier folder holds data files, everything in it is copied to APPDIR first,
# so the program finds the user's songs, members and calendar in their new place; the earlier
# folder is left as it was.
set -euo pipefail
binary=$1
appdir=$2
earlier=${3:-}
# A relative name that starts with "-" would be read as an option by the commands below.
case $appdir in -*) appdir=./$appdir ;; esac

holds_data() { compgen -G "$1/*.svd" >/dev/null; }

if [ -n "$earlier" ] && [ -d "$earlier" ] && [ ! -e "$appdir" ] && [ ! -L "$appdir" ] && holds_data "$earlier"; then
    # Copied into a folder of its own and moved into place whole: a failed copy leaves no
    # half-filled application folder that a later run would take for a complete one.
    parent=$(dirname "$appdir")
    mkdir -p "$parent"
    work=$(mktemp -d "$parent/.Selvane.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    cp -a "$earlier/." "$work/"
    chmod "$(stat -c %a "$earlier")" "$work"
    mv -T "$work" "$appdir"
    trap - EXIT
    echo "stage-app: your data files were copied from $(realpath "$earlier") to $appdir, where the program now keeps them" >&2
elif [ -n "$earlier" ] && [ -d "$earlier" ] && holds_data "$earlier" &&
    [ "$(realpath -m "$earlier")" != "$(realpath -m "$appdir")" ]; then
    echo "stage-app: $(realpath "$earlier") still holds data files, but the program now uses $appdir" >&2
fi

mkdir -p "$appdir"
# Copied beside its place and renamed into it: a copy cut short (a full disk) is removed and never
# takes the place of the program, which the next start would run. The folder of its own gives the
# copy the permissions a new file gets.
work=$(mktemp -d "$appdir/.Selvane.XXXXXX")
trap 'rm -rf "$work"' EXIT
# What a failure leaves: the one there before, or nothing.
left() { if [ -e "$1" ] || [ -L "$1" ]; then echo "the one there before is left as it was"; else echo "nothing was put there"; fi; }
if ! cp "$binary" "$work/Selvane" || ! mv -fT "$work/Selvane" "$appdir/Selvane"; then
    echo "stage-app: the program could not be copied to $appdir/Selvane; $(left "$appdir/Selvane")" >&2
    exit 1
fi
rmdir "$work"
trap - EXIT
if [ -d resources/svne.dmfd ]; then
    # Copied beside its place too, and only then put in place of the old one: a copy cut short
    # leaves the help the program had.
    work=$(mktemp -d "$appdir/.svne.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    if ! cp -r resources/svne.dmfd "$work/svne.dmfd"; then
        echo "stage-app: the help folder could not be copied to $appdir/svne.dmfd; $(left "$appdir/svne.dmfd")" >&2
        exit 1
    fi
    chmod "$(umask -S)" "$work/svne.dmfd"
    if [ -e "$appdir/svne.dmfd" ] || [ -L "$appdir/svne.dmfd" ]; then
        mv -T "$appdir/svne.dmfd" "$work/old"
    fi
    mv -T "$work/svne.dmfd" "$appdir/svne.dmfd"
    rm -rf "$work"
    trap - EXIT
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
