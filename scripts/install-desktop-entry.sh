#!/usr/bin/env bash
# Puts Selvane into the desktop's applications menu: a freedesktop desktop entry that starts the
# program in its application folder, and its icon, both in the user's own data folder
# (${XDG_DATA_HOME:-~/.local/share}). Running it again replaces the same two files, so the menu
# never shows the program twice; the entry names the folder staged last.
#
#     install-desktop-entry.sh APPDIR [ICON]
set -euo pipefail
# The "x" keeps a line break that ends the name from going with the one realpath adds.
appdir=$(realpath -m -- "$1" && echo x)
appdir=${appdir%$'\n'x}
program="$appdir/Selvane"
icon_source=${2:-$(dirname "$0")/../resources/selvane.svg}
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry_dir="$data/applications"
icon_dir="$data/icons/hicolor/scalable/apps"

# Desktops read a line break in the program's path each their own way: such a folder gets no menu
# entry, and the program is started from the folder as before.
case $appdir in
*$'\n'*)
    echo "install-desktop-entry: no menu entry made: the folder name $appdir holds a line break" >&2
    exit 0
    ;;
esac

# A value of the entry, as the format escapes it; a space that ends it (a folder's name may) would
# be taken for space at the end of the line, which some desktops drop.
string_value() {
    local v=$1
    v=${v//\\/\\\\}
    v=${v//$'\n'/\\n}
    v=${v//$'\t'/\\t}
    v=${v//$'\r'/\\r}
    [[ $v == *' ' ]] && v="${v%' '}\\s"
    printf '%s' "$v"
}
# One argument of the Exec key: in double quotes, with ", `, $ and \ escaped inside them, and "%"
# written "%%"; the whole key is then escaped as a value like any other.
exec_argument() {
    local a=$1
    a=${a//\\/\\\\}
    a=${a//\"/\\\"}
    a=${a//\`/\\\`}
    a=${a//\$/\\\$}
    a=${a//'%'/%%}
    printf '"%s"' "$a"
}
# GLib looks for the program of the Exec key under the name as written, "%%" and all, and shows no
# entry whose program it cannot find: a path with a "%" is handed to env, which it finds, and
# which gets the path with its "%" read back.
exec_line=$(exec_argument "$program")
case $program in *%*) exec_line="env $exec_line" ;; esac

# Written beside its place and renamed into it, so a menu never reads half an entry. A write that
# fails (a full disk) leaves nothing beside it, the file there before as it was, and names the file.
put() {
    local target=$1 tmp=""
    if ! { tmp=$(mktemp "$(dirname "$target")/.selvane.XXXXXX") && cat >"$tmp" && chmod 644 "$tmp" &&
        mv -fT "$tmp" "$target"; }; then
        [ -z "$tmp" ] || rm -f "$tmp"
        echo "install-desktop-entry: $target could not be written" >&2
        return 1
    fi
}

mkdir -p "$entry_dir" "$icon_dir"
icon="$icon_dir/selvane.svg"
put "$icon" <"$icon_source"
put "$entry_dir/selvane.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Selvane
GenericName=Worship Song Library
Comment=Songs, meeting plans, printouts, projector, team rotas and diary for the worship leader
Exec=$(string_value "$exec_line")
TryExec=$(string_value "$program")
Path=$(string_value "$appdir")
Icon=$(string_value "$icon")
Terminal=false
Categories=Office;
Keywords=songs;lyrics;chords;worship;projector;rota;
StartupNotify=true
StartupWMClass=Selvane
ENTRY
if command -v desktop-file-validate >/dev/null && ! desktop-file-validate "$entry_dir/selvane.desktop"; then
    echo "install-desktop-entry: the menu entry $entry_dir/selvane.desktop does not validate" >&2
    exit 1
fi
echo "install-desktop-entry: Selvane is in the applications menu ($entry_dir/selvane.desktop)"
