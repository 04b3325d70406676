#!/usr/bin/env bash
# Broken authored data: one message naming the file and the member, exit status 2, no crash.
source "$(dirname "$0")/common.bash"

# check NAME PYTHON-EDIT EXPECTED-FILE EXPECTED-TEXT
check() {
  local name="$1" edit="$2" file="$3" text="$4"
  local copy="$WORK/$name"
  cp -r "$ASSETS" "$copy"
  python3 - "$copy" <<PY
import json, sys, os
root = sys.argv[1]
def load(rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return json.load(f)
def save(rel, doc):
    with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
        json.dump(doc, f)
$edit
PY
  if expect_status 2 "$PELLORIN" --headless --frames 1 --assets "$copy" --data-dir "$WORK/data_$name"; then
    expect_output "$file"
    expect_output "$text"
    grep -qi "terminate\|segmentation\|abort" "$WORK/out.txt" && fail "$name: crashed"
  fi
  [[ $(grep -c . "$WORK/out.txt") -le 3 ]] || fail "$name: more than a short message"
}

check invalid_json 'open(os.path.join(root, "settings/game_setting.json"), "a").write("{,")' \
  "game_setting.json" "invalid JSON"
check missing_member 'd = load("settings/game_setting.json"); del d["GameSpeed"]; save("settings/game_setting.json", d)' \
  "game_setting.json" "GameSpeed"
check wrong_type 'd = load("settings/game_setting.json"); d["SpawnOverTime"] = "soon"; save("settings/game_setting.json", d)' \
  "game_setting.json" "/SpawnOverTime"
check missing_file 'd = load("settings/game_setting.json"); d["gameitems"] = "settings/nothing_here.json"; save("settings/game_setting.json", d)' \
  "game_setting.json" "nothing_here.json"
check bad_template 'open(os.path.join(root, "templates/scene/GameScene.json"), "w").write("{\"name\": \"Scene\", \"components\": [{\"type\": \"NoSuchThing\"}]}")' \
  "GameScene.json" "NoSuchThing"
finish
