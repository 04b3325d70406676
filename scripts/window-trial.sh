#!/usr/bin/env bash
# Plays the release build in a virtual X window, for trying a change as a player would:
#   scripts/window-trial.sh [DISPLAY_NUMBER] [-- game options...]
# It installs Xvfb, xdotool and ImageMagick if they are missing, starts an 800 × 1100 X server on
# :DISPLAY_NUMBER (default 99) and the game in a 540 × 960 window on it with a fresh data folder, and
# prints how to click (xdotool) and take screenshots (import). Stop it with Ctrl-C.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/ensure-deps.sh" "$root/scripts/debian-packages.txt" "$root/scripts/debian-packages-window.txt"
display="${1:-99}"
[[ $# -gt 0 ]] && shift
[[ "${1:-}" == "--" ]] && shift
build="$root/build/release"
if [[ ! -x "$build/app/pellorin" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$(nproc)" --target pellorin
fi
data="$(mktemp -d)"
Xvfb ":$display" -screen 0 800x1100x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
echo "window on :$display, data in $data"
echo "  click:      DISPLAY=:$display xdotool mousemove X Y click 1"
echo "  screenshot: DISPLAY=:$display import -window root shot.png"
DISPLAY=":$display" "$build/app/pellorin" --data-dir "$data" --window 540x960 "$@"
