#!/usr/bin/env bash
# The demo ./run plays where there is no display: the built-in player plays level 1 headless to its
# settlement and a screenshot of the last frame is written. Usage: headless-demo.sh GAME DATA_DIR SHOT [ARGS...]
set -euo pipefail
game="$1" data="$2" shot="$3"
shift 3
echo "No display found: the built-in player plays level 1 headless instead of opening a window."
"$game" --headless --play-level 0 --autoplay --data-dir "$data" --screenshot "$shot" --report "$data/demo-report.json" "$@"
echo "Headless demo done: level 1 played to its end by the built-in player (its save is in $data);"
echo "screenshot written to $shot"
