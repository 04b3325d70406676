#!/usr/bin/env bash
# Replays: a run recorded with --record (in a window, driven by a script's presses and drags, and
# headless, played by the built-in player) plays again headless to the same report from the saved game
# it carries; a tampered file, a replay of other settings or of another version, and a data folder
# that holds a saved game are refused with a message naming why; the pause menu's button and F9 save
# the run's replay and a screenshot in a bug-report folder that plays again too.
source "$(dirname "$0")/common.bash"

levels_of() { python3 -c "import json,sys; print(json.dumps(json.load(open(sys.argv[1]))['levels']))" "$1"; }
same_levels() {  # same_levels A.json B.json WHAT
  local a b
  a="$(levels_of "$1")" && b="$(levels_of "$2")" || { fail "$3: a report is missing"; return; }
  [[ "$a" == "$b" ]] || fail "$3: the replay settled $b, the recording $a"
  [[ "$a" != "[]" ]] || fail "$3: the recording settled no level"
}

# ---- a returning player's level in a window, by a script's drags ----
DATA="$WORK/window"
returning_player "$DATA"
no_check_in_due "$DATA"
cat >"$WORK/window.txt" <<'S'
until MainPanel 10
click BtnStart
until GamePanel 10
drag 0.9 0.45 0.1 0.55 0.4
wait 0.5
drag 0.85 0.5 0.1 0.6 0.3
autoplay on
until SettlementPanel 60
wait 0.5
quit
S
if expect_status 0 env SDL_VIDEODRIVER=dummy "$PELLORIN" --test-config --seed 21 --window 540x960 --data-dir "$DATA" \
  --script "$WORK/window.txt" --record "$WORK/window.replay" --report "$WORK/window.json"; then
  # The recording carries the saved game: the replay needs no data folder of the player's.
  if expect_status 0 "$PELLORIN" --headless --replay "$WORK/window.replay" --report "$WORK/window-again.json"; then
    expect_output "settled the same 1 levels as its recording"
    same_levels "$WORK/window.json" "$WORK/window-again.json" "window run"
  fi
  grep -qE '"[0-9]+ d 0 ' "$WORK/window.replay" || fail "the window's presses are not in the replay"
  # Small: a level's inputs and the saved game, not its frames.
  (( $(stat -c %s "$WORK/window.replay") < 64000 )) || fail "the replay of one level is $(stat -c %s "$WORK/window.replay") bytes"
fi

# ---- a headless run of the built-in player, replayed twice to the same end ----
if expect_status 0 "$PELLORIN" --headless --seed 7 --play-level 2 --unlock-to 2 --autoplay --autoplay-skill novice \
  --data-dir "$WORK/novice" --record "$WORK/novice.replay" --report "$WORK/novice.json"; then
  expect_status 0 "$PELLORIN" --headless --replay "$WORK/novice.replay" --report "$WORK/novice-again.json" &&
    same_levels "$WORK/novice.json" "$WORK/novice-again.json" "novice run"
  expect_status 0 "$PELLORIN" --headless --replay "$WORK/novice.replay" --data-dir "$WORK/fresh" --report "$WORK/novice-3.json" &&
    same_levels "$WORK/novice.json" "$WORK/novice-3.json" "novice run in a new folder"
  # A folder that holds a saved game is never played over.
  expect_status 3 "$PELLORIN" --headless --replay "$WORK/novice.replay" --data-dir "$WORK/novice" &&
    expect_output "holds a saved game"

  # ---- refusals ----
  # One changed digit in the body: the digest no longer matches.
  sed '2s/"seed":"7"/"seed":"8"/' "$WORK/novice.replay" >"$WORK/tampered.replay"
  cmp -s "$WORK/novice.replay" "$WORK/tampered.replay" && fail "the tampering changed nothing"
  expect_status 2 "$PELLORIN" --headless --replay "$WORK/tampered.replay" && expect_output "does not match its digest"
  head -c 300 "$WORK/novice.replay" >"$WORK/cut.replay"
  expect_status 2 "$PELLORIN" --headless --replay "$WORK/cut.replay" && expect_output "does not match its digest"
  # Another version, with a digest made to fit: refused by what it says.
  python3 - "$WORK/novice.replay" "$WORK/version.replay" <<'PY'
import sys
head, body = open(sys.argv[1], encoding="utf-8").read().split("\n", 1)
body = body.rstrip("\n").replace('"version":"', '"version":"9.9.9-', 1)
h = 1469598103934665603
for c in body.encode():
    h = ((h ^ c) * 1099511628211) % (1 << 64)
open(sys.argv[2], "w", encoding="utf-8").write(f"pellorin-replay 1 {h:016x}\n{body}\n")
PY
  expect_status 2 "$PELLORIN" --headless --replay "$WORK/version.replay" && expect_output "recorded by version 9.9.9-"
  # Other settings: one number in a settings file changed.
  cp -r "$ASSETS" "$WORK/assets"
  python3 - "$WORK/assets/settings/game_setting.json" <<'PY'
import json, sys
p = sys.argv[1]
d = json.load(open(p, encoding="utf-8"))
d["userDefault"]["gold"] += 1
json.dump(d, open(p, "w", encoding="utf-8"), ensure_ascii=False, indent=1)
PY
  expect_status 2 "$PELLORIN" --headless --replay "$WORK/novice.replay" --assets "$WORK/assets" &&
    expect_output "recorded with other settings"
  expect_status 2 "$PELLORIN" --headless --replay "$WORK/novice.replay" --script "$WORK/window.txt" &&
    expect_output "takes no --script"
  expect_status 2 "$PELLORIN" --headless --replay "$WORK/novice.replay" --record "$WORK/again.replay"
fi

# ---- the pause menu's button and F9: a bug-report folder with the replay and a screenshot ----
DATA="$WORK/bug"
returning_player "$DATA"
no_check_in_due "$DATA"
cat >"$WORK/bug.txt" <<'S'
until MainPanel 10
click BtnStart
until GamePanel 10
autoplay on
wait 2
click BtnPause
until PausePanel 5
click BtnReplay
expect panel ShowDialogPanel_0Btn
wait 0.5
quit
S
if expect_status 0 "$PELLORIN" --headless --test-config --seed 3 --data-dir "$DATA" --script "$WORK/bug.txt" \
  --record "$WORK/bug.replay"; then
  folders=("$DATA"/bug-reports/*)
  if [[ ${#folders[@]} != 1 || ! -s "${folders[0]}/replay.txt" || ! -s "${folders[0]}/screen.png" ]]; then
    fail "the pause menu's button left ${folders[*]} without a replay and a screenshot"
  else
    grep -qF "${folders[0]}" "$DATA/pellorin.log" || fail "the log does not name the bug-report folder"
    # The saved replay plays again (to the moment it was saved) without writing another folder.
    expect_status 0 "$PELLORIN" --headless --replay "${folders[0]}/replay.txt" --data-dir "$WORK/bug-again" &&
      expect_output "settled the same 0 levels"
    [[ ! -e "$WORK/bug-again/bug-reports" ]] || fail "playing a replay saved another bug report"
  fi
fi
# F9 in a run that is not recorded says so and writes nothing.
cat >"$WORK/f9.txt" <<'S'
until MainPanel 10
key F9
expect panel ShowDialogPanel_0Btn
quit
S
DATA="$WORK/f9"
returning_player "$DATA"
no_check_in_due "$DATA"
expect_status 0 "$PELLORIN" --headless --test-config --data-dir "$DATA" --script "$WORK/f9.txt"
[[ ! -e "$DATA/bug-reports" ]] || fail "F9 wrote a bug report for a run that was not recorded"
finish
