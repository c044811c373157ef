# shellcheck shell=bash
# Sourced by the tests of staging, the menu entry and the Makefile: names a person may give a
# folder, a stand-in for the program, and the menu entry read back as a desktop reads it.

# Each with characters that a shell, make or the desktop-entry format reads in its own way.
folder_names=(
    'Selvane'
    'My Songs'
    "St John's"
    'the "quoted" one'
    'dol$lar'
    'two $$ and $HOME'
    'make $(error stops)'
    '100%'
    '50%% off'
    'back\slash'
    'a `tick`'
    'star*'
    'café Straße'
    '-dash'
    $'a\ttab'
    $'a\rreturn'
    'ends in a space '
    'dol$lar "q" 50% \ é'
)

# A stand-in for the program at PATH that writes into NOTE the folder it was started in and the
# name it was started by.
stand_in() {
    mkdir -p -- "${1%/*}"
    cat >"$1" <<STUB
#!/bin/sh
{ pwd; printf '%s\n' "\$0"; } >'$2'
STUB
    chmod +x -- "$1"
}

# The value of KEY in the desktop entry FILE, its escapes read back. Space around "=" and at the
# end of the line is not the value's, as some desktops read it.
entry_value() {
    local line raw value="" c i
    line=$(grep -m1 -E "^$2[[:space:]]*=" "$1") || return 1
    raw=${line#*=}
    raw=${raw#"${raw%%[![:space:]]*}"}
    raw=${raw%"${raw##*[![:space:]]}"}
    for ((i = 0; i < ${#raw}; i++)); do
        c=${raw:i:1}
        if [ "$c" = '\' ]; then
            i=$((i + 1))
            case ${raw:i:1} in
            s) c=' ' ;;
            n) c=$'\n' ;;
            t) c=$'\t' ;;
            r) c=$'\r' ;;
            '\') c='\' ;;
            *) return 1 ;;
            esac
        fi
        value+=$c
    done
    printf '%s' "$value"
}

# The arguments of the command line EXEC (a value already read back) into the array exec_argv:
# split at spaces; in double quotes, a backslash takes the next of " ` $ \ literally; a reserved
# character outside them, any other escape or a field code other than "%%" makes it no command.
exec_arguments() {
    local exec=$1 arg="" c i quoted=0 started=0 reserved=$'\t\n\'\\><~|&;$*?#()`'
    exec_argv=()
    for ((i = 0; i < ${#exec}; i++)); do
        c=${exec:i:1}
        if ((quoted)); then
            case $c in
            '"') quoted=0 ;;
            '\')
                i=$((i + 1))
                c=${exec:i:1}
                case $c in '"' | '`' | '$' | '\') arg+=$c ;; *) return 1 ;; esac
                ;;
            *) arg+=$c ;;
            esac
        else
            case $c in
            ' ')
                ((started)) && exec_argv+=("$arg")
                arg=""
                started=0
                ;;
            '"') quoted=1 started=1 ;;
            *)
                [[ $reserved == *"$c"* ]] && return 1
                arg+=$c started=1
                ;;
            esac
        fi
    done
    ((quoted)) && return 1
    ((started)) && exec_argv+=("$arg")
    for i in "${!exec_argv[@]}"; do
        arg=${exec_argv[i]//'%%'/}
        [[ $arg == *%* ]] && return 1
        exec_argv[i]=${exec_argv[i]//'%%'/%}
    done
    return 0
}

# Starts the program of the desktop entry FILE as a desktop does: the command of Exec, in the
# folder of Path.
start_entry() {
    local exec path
    exec=$(entry_value "$1" Exec) && path=$(entry_value "$1" Path) && exec_arguments "$exec" &&
        (cd -- "$path" && "${exec_argv[@]}")
}
