#!/usr/bin/env bash
# The menu entry starts the program in its application folder, whatever characters the folder's
# name holds; it is a valid desktop entry; making it again leaves one entry and one icon.
#
#     desktop-entry-test.sh INSTALL_SCRIPT
set -euo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
. "$here/checks.sh"
. "$here/app-folders.sh"
install=$(realpath -- "$1")
tmp=$(mktemp -d)
trap 'umount "$tmp/small" 2>/dev/null || true; rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/data"
entry="$XDG_DATA_HOME/applications/selvane.desktop"
started="$tmp/started"

# Started by the entry read back by hand, and launched as a desktop launches it (GLib's gio): the
# folder it ran in and the program's name, once it has.
read_back_starts() {
    rm -f "$started"
    start_entry "$entry" && cat "$started"
}
launched() {
    rm -f "$started"
    gio launch "$entry" >/dev/null 2>&1 || return 1
    for _ in $(seq 100); do
        [ -s "$started" ] && { cat "$started"; return 0; }
        sleep 0.1
    done
    return 1
}

# Named relative to where the script is run, as APP_DIR may be.
mkdir "$tmp/folders"
cd "$tmp/folders"
for name in "${folder_names[@]}"; do
    folder="$tmp/folders/$name"
    stand_in "$folder/Selvane" "$started"
    check "$name: entry made" bash "$install" "$name" >/dev/null
    check "$name: the entry validates" desktop-file-validate "$entry"
    check "$name: Path is the folder" [ "$(entry_value "$entry" Path)" = "$folder" ]
    check "$name: TryExec is the program" [ "$(entry_value "$entry" TryExec)" = "$folder/Selvane" ]
    check "$name: Exec starts the program in its folder" \
        [ "$(read_back_starts)" = "$folder"$'\n'"$folder/Selvane" ]
    check "$name: a desktop starts the program in its folder" \
        [ "$(launched)" = "$folder"$'\n'"$folder/Selvane" ]
    icon=$(entry_value "$entry" Icon) || icon=""
    check "$name: the icon is there" [ -s "$icon" ]
done

# Made again: the same one entry and one icon, nothing left beside them.
bash "$install" "$tmp/folders/Selvane" >/dev/null
bash "$install" "$tmp/folders/Selvane" >/dev/null
check "one entry" [ "$(find "$XDG_DATA_HOME" -type f | sort | tr '\n' ' ')" = \
    "$XDG_DATA_HOME/applications/selvane.desktop $XDG_DATA_HOME/icons/hicolor/scalable/apps/selvane.svg " ]
check "the entry names the folder staged last" [ "$(entry_value "$entry" Path)" = "$tmp/folders/Selvane" ]

# A line break or a tab in the name of the data folder: the icon is found all the same.
export XDG_DATA_HOME="$tmp/the"$'\t\n'"data"
entry="$XDG_DATA_HOME/applications/selvane.desktop"
folder="$tmp/folders/Selvane"
check "a line break in the data folder's name: entry made" bash "$install" "$folder" >/dev/null
check "the entry validates" desktop-file-validate "$entry"
check "the icon is there" \
    [ "$(entry_value "$entry" Icon)" = "$XDG_DATA_HOME/icons/hicolor/scalable/apps/selvane.svg" ]
check "it starts the program" [ "$(read_back_starts)" = "$folder"$'\n'"$folder/Selvane" ]

# A line break in the folder's name, ending it or not, gets no entry, says so, and is no failure.
before=$(cat "$entry")
for name in $'two\nlines' $'ends in a line break\n'; do
    stand_in "$tmp/folders/$name/Selvane" "$started"
    check "a line break in the name is no failure" bash "$install" "$tmp/folders/$name" 2>"$tmp/said"
    check "it says why" grep -q 'no menu entry made' "$tmp/said"
    check "the earlier entry stays" [ "$(cat "$entry")" = "$before" ]
done

# A write that fails part-way, as on a full disk, leaves the file there before as it was and
# nothing beside it, and names the file it could not write.
export XDG_DATA_HOME="$tmp/failing"
entry="$XDG_DATA_HOME/applications/selvane.desktop"
icon="$XDG_DATA_HOME/icons/hicolor/scalable/apps/selvane.svg"
bash "$install" "$folder" >/dev/null
state() { find "$1" -printf '%s %T@\n'; }
refused() {
    local failing=$1 before
    shift
    before=$(state "$failing")
    ! "$@" bash "$install" "$tmp/folders/Selvane" >/dev/null 2>"$tmp/said" &&
        grep -qF "$failing could not be written" "$tmp/said" && [ "$(state "$failing")" = "$before" ] &&
        [ "$(find "$XDG_DATA_HOME" -type f | sort | tr '\n' ' ')" = "$entry $icon " ]
}
# Through a cat that writes a part of what it is given and fails, at the first write or the second.
mkdir -p "$tmp/shim"
real_cat=$(command -v cat)
cat >"$tmp/shim/cat" <<SHIM
#!/bin/sh
echo >>"$tmp/cats"
[ "\$("$real_cat" "$tmp/cats" | wc -l)" = "\$FAIL_AT" ] || exec "$real_cat" "\$@"
head -c 10
echo "cat: write error: No space left on device" >&2
exit 1
SHIM
chmod +x "$tmp/shim/cat"
for at in 1 2; do
    rm -f "$tmp/cats"
    failing=$([ "$at" = 1 ] && echo "$icon" || echo "$entry")
    check "the write of $failing fails: refused, nothing left, the file named" \
        refused "$failing" env PATH="$tmp/shim:$PATH" FAIL_AT=$at
done
# On a real full disk, where one can be made: a small file system of its own (root only).
mkdir "$tmp/small"
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=256k tmpfs "$tmp/small" 2>/dev/null; then
    export XDG_DATA_HOME="$tmp/small/data"
    entry="$XDG_DATA_HOME/applications/selvane.desktop"
    icon="$XDG_DATA_HOME/icons/hicolor/scalable/apps/selvane.svg"
    bash "$install" "$folder" >/dev/null
    head -c 1M /dev/zero >"$tmp/small/filler" 2>/dev/null || true
    check "a full disk: refused, nothing left, the icon named" refused "$icon" env
    umount "$tmp/small"
else
    echo "desktop entry: no real full disk tried (it needs root and a tmpfs); a cat cut short stands in"
fi

[ "$failures" -eq 0 ] && echo "desktop entry: all checks passed"
exit "$failures"
