#!/usr/bin/env bash
# A level played by the built-in player under a script: the HUD shows, Escape pauses and resumes, the
# settlement pays the level's gold once, doubled after a rewarded video with --ads instant, and with
# --ads none the advert never comes and the screen stays usable.
source "$(dirname "$0")/common.bash"

run_case() {
  local ads="$1" button="$2" factor="$3" data="$WORK/data_$1"
  returning_player "$data"
  cat >"$WORK/$ads.txt" <<S
wait 2
expect panel GamePanel
screenshot $WORK/hud_$ads.png
key Escape
wait 1
key Escape
autoplay on
until SettlementPanel 150
wait 1.5
screenshot $WORK/settle_$ads.png
click $button
wait 1
click BtnPickGold
until MainPanel 10
quit
S
  # With no advert the first press does nothing and "BtnPickGold" pays; otherwise the advert pays double.
  if expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --play-level 0 --ads "$ads" \
      --report "$WORK/r_$ads.json" --script "$WORK/$ads.txt" --data-dir "$data"; then
    python3 - "$WORK/r_$ads.json" "$factor" "$ASSETS/settings/game_setting_test.json" \
      "$(sqlite3 "$data/prefs.sqlite3" "select value from prefs where key='Gold_Test'")" <<'PY' || fail "$ads: wrong payout"
import json, sys
r = json.load(open(sys.argv[1])); factor = int(sys.argv[2])
start = json.load(open(sys.argv[3]))["userDefault"]["gold"]
gold = float(sys.argv[4])
level = r["levels"][0]
assert level["gold"] > 0, level
assert abs(gold - (start + factor * level["gold"])) < 0.01, (gold, start, level["gold"], factor)
PY
    [[ -s "$WORK/hud_$ads.png" && -s "$WORK/settle_$ads.png" ]] || fail "$ads: screenshots missing"
  fi
}
run_case instant BtnAds 2
run_case none BtnAds 1
finish
