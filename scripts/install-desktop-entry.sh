#!/usr/bin/env bash
# Puts Selvane into the desktop's applications menu: a freedesktop desktop entry that starts the
# program in its application folder, and its icon, both in the user's own data folder
# (${XDG_DATA_HOME:-~/.local/share}). Running it again replaces the same two files, so the menu
# never shows the program twice; the entry names the folder staged last.
#
#     install-desktop-entry.sh APPDIR [ICON]
set -euo pipefail
appdir=$(realpath -m "$1")
icon_source=${2:-$(dirname "$0")/../resources/selvane.svg}
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry_dir="$data/applications"
icon_dir="$data/icons/hicolor/scalable/apps"

# Desktops read a line break, a tab or a "%" in the program's path each their own way (GLib, for
# one, looks for the program under the name with "%%" in it): such a folder gets no menu entry,
# and the program is started from the folder as before.
case $appdir in
*$'\n'* | *$'\r'* | *$'\t'* | *%*)
    echo "install-desktop-entry: no menu entry made: the folder name $appdir holds a line break, a tab or a \"%\"" >&2
    exit 0
    ;;
esac

# A value of the entry: a backslash is written as two.
string_value() { printf '%s' "${1//\\/\\\\}"; }
# One argument of the Exec key: always in double quotes, with ", `, $ and \ escaped inside them;
# then written as a value like any other.
exec_argument() {
    local a=$1
    a=${a//\\/\\\\}
    a=${a//\"/\\\"}
    a=${a//\`/\\\`}
    a=${a//\$/\\\$}
    string_value "\"$a\""
}

# Written beside its place and renamed into it, so a menu never reads half an entry.
put() {
    local target=$1 tmp
    tmp=$(mktemp "$(dirname "$target")/.selvane.XXXXXX")
    cat >"$tmp"
    chmod 644 "$tmp"
    mv -f "$tmp" "$target"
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
Exec=$(exec_argument "$appdir/Selvane")
TryExec=$(string_value "$appdir/Selvane")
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
