#!/usr/bin/env bash
# Runs a command on a private X server with the openbox window manager, so that windows are
# placed, activated, focused and closed the way a desktop does it: activation and focus come from
# a window manager, close boxes go through it, and message boxes are real windows.
#   on-desktop.sh PROGRAM [ARGUMENTS...]
# The command sees DISPLAY and QT_QPA_PLATFORM=xcb; its exit status is the script's. Each call has
# its own server (Xvfb picks a free display), so tests run side by side.
set -euo pipefail

for tool in Xvfb openbox; do
    if ! command -v "$tool" >/dev/null; then
        echo "on-desktop.sh: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done

work=$(mktemp -d)
xvfb=""
wm=""
cleanup()
{
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 20 seconds for a file to be written: the server and the window manager each say
# when they are ready, so no fixed pause is needed.
wait_for_file()
{
    local i
    for ((i = 0; i < 400; i++)); do
        [ -s "$1" ] && return 0
        if ! kill -0 "$2" 2>/dev/null; then
            echo "on-desktop.sh: $3 ended before it was ready" >&2
            return 1
        fi
        sleep 0.05
    done
    echo "on-desktop.sh: $3 did not start" >&2
    return 1
}

# Xvfb writes its display number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for_file "$work/display" "$xvfb" Xvfb || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# openbox runs its start-up command once it manages the screen.
openbox --sm-disable --startup "sh -c 'echo ready >$work/wm'" >"$work/openbox.log" 2>&1 &
wm=$!
wait_for_file "$work/wm" "$wm" openbox || { cat "$work/openbox.log" >&2; exit 1; }

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
status=0
"$@" || status=$?
exit "$status"
