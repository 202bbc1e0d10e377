#!/usr/bin/env bash
# Takes a screenshot of the window after the default run, under a private
# Xvfb with no window manager (so without a frame), into OUTPUT
# (<build dir>/shot.png unless given; build/ unless given). Not for CI: for
# looking at the window, and for the README's picture:
#   scripts/screenshot.sh build docs/window.png
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
output="${2:-$build/shot.png}"
program="$build/ui/vitrell"
[ -x "$program" ] || { echo "No $program; build first." >&2; exit 1; }

display=99
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

LC_ALL=ru_RU.UTF-8 "$program" &
program_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Vitrell$' | head -1)
# No window manager: a click gives the window the focus, then Enter runs.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 100)) $((Y + 530)) click 1
xdotool key Return
# The run is done once its listing can be copied; then the plots show too.
for _ in $(seq 100); do
    xdotool mousemove $((X + 150)) $((Y + 360)) click 1 key ctrl+a ctrl+c
    xclip -o -selection clipboard 2>/dev/null | grep -q '^X1.x \[ ' && break
    sleep 0.2
done
# The copy selected the listing: a click in it drops the selection, and the
# focus goes back to bOk (two steps back in the tab order), as at start.
xdotool mousemove $((X + 150)) $((Y + 360)) click 1 key shift+Tab shift+Tab
xdotool mousemove $((X + 2000)) $((Y + 2000))
sleep 0.3  # the repaint of the listing and the button has no event to wait for
import -window "$window" "$output"
echo "$output"
