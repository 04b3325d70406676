#!/usr/bin/env bash
# A tap on the empty inside of the garage, the shop or the about page leaves it open; only the shade
# around it (or its close button) closes it.
source "$(dirname "$0")/common.bash"
DATA="$WORK/data"
returning_player "$DATA"
no_check_in_due "$DATA"
for case in "CarSkinPanel 0.07" "ShopPanel 0.07" "AboutPanel 0.18"; do
  read -r panel x <<<"$case"
  cat >"$WORK/$panel.txt" <<S
until MainPanel 10
open $panel
wait 1
# the left margin inside the frame, where nothing is
tap $x 0.5
wait 1
expect panel $panel
tap 0.5 0.55
wait 1
expect panel $panel
S
  expect_status 0 "$PELLORIN" --headless --assets "$ASSETS" --data-dir "$DATA" --test-config --seed 1 \
    --script "$WORK/$panel.txt" || echo "  ($panel)" >&2
done
finish
