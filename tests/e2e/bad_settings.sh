#!/usr/bin/env bash
# Broken authored data: one message naming the file and the member, exit status 2, no crash; the same
# at start-up and with --check-assets, and neither touches the data folder.
source "$(dirname "$0")/common.bash"

# The sound assets pass the full check, which plays nothing and writes nothing.
if expect_status 0 "$PELLORIN" --check-assets --assets "$ASSETS" --data-dir "$WORK/data_sound"; then
  expect_output "are sound"
  [[ ! -e "$WORK/data_sound" ]] || fail "--check-assets created the data folder"
fi

# check NAME PYTHON-EDIT EXPECTED-FILE EXPECTED-TEXT
# The edit sees root (the copy of the assets), load/save (JSON), text/put (raw text).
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
def text(rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return f.read()
def put(rel, data):
    with open(os.path.join(root, rel), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
$edit
PY
  local mode
  for mode in start check; do
    local args=(--headless --frames 1)
    [[ $mode == check ]] && args=(--check-assets)
    if expect_status 2 "$PELLORIN" "${args[@]}" --assets "$copy" --data-dir "$WORK/data_$name"; then
      expect_output "$file"
      expect_output "$text"
      grep -qi "terminate\|segmentation\|abort\|assert" "$WORK/out.txt" && fail "$name ($mode): crashed"
    fi
    [[ $(grep -c . "$WORK/out.txt") -le 3 ]] || fail "$name ($mode): more than a short message"
    [[ ! -e "$WORK/data_$name" ]] || fail "$name ($mode): the data folder was created"
  done
  rm -rf "$copy"
}

LEVELS=settings/levels/city0_levels.json
COW=settings/items/enemy_cow.json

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

# Numbers out of bounds: each would break the game or the physics.
check enemy_size_huge "d = load('$COW'); d['stage1']['size'] = 1e20; save('$COW', d)" \
  "enemy_cow.json: /stage1/size" "at most 100"
check enemy_size_inf "put('$COW', text('$COW').replace('\"size\": 2.08', '\"size\": 1e400'))" \
  "enemy_cow.json: /stage1/size" "finite"
check enemy_mass_inf "put('$COW', text('$COW').replace('\"mass\": 1.05', '\"mass\": -1e999'))" \
  "enemy_cow.json: /mass" "finite"
check game_speed_huge 'd = load("settings/game_setting.json"); d["GameSpeed"] = 1e39; save("settings/game_setting.json", d)' \
  "game_setting.json: /GameSpeed" "finite"
check game_speed_fast 'd = load("settings/game_setting.json"); d["GameSpeed"] = 50; save("settings/game_setting.json", d)' \
  "game_setting.json: /GameSpeed" "at most 10"
check total_time_max "d = load('$LEVELS'); d['levels'][0]['TotalTime'] = 2147483647; save('$LEVELS', d)" \
  "city0_levels.json: /levels/0/TotalTime" "from 1 to 3600"
check probability_5 "d = load('$LEVELS'); d['levels'][1]['Probability'] = 5; save('$LEVELS', d)" \
  "city0_levels.json: /levels/1/Probability" "from 0 to 1"
check interval_0 "d = load('$LEVELS'); d['levels'][2]['Interval'] = 0; save('$LEVELS', d)" \
  "city0_levels.json: /levels/2/Interval" "above 0"
check spawn_force_huge 'd = load("settings/game_setting.json"); d["spawnSetting"]["forceYmax"] = 1e30; save("settings/game_setting.json", d)' \
  "game_setting.json: /spawnSetting/forceYmax" "to 1000"

check misspelt_member "d = load('$LEVELS'); d['levels'][3]['Probabilty'] = 0.5; save('$LEVELS', d)" \
  "city0_levels.json: /levels/3/Probabilty" "unknown member"

# Templates and sprites that the settings and other templates name.
check broken_screen 'put("templates/ui/SettlementPanel.json", "{\"name\": \"SettlementPanel\", \"children\": [")' \
  "SettlementPanel.json" "used by"
check broken_enemy 'd = load("templates/items/Enemy6.json"); d["components"].append({"type": "NoSuchThing"}); save("templates/items/Enemy6.json", d)' \
  "Enemy6.json: /components/" "unknown component type \"NoSuchThing\""
check unknown_component_deep 'd = load("templates/effects/HitParticle.json"); d.setdefault("children", []).append({"name": "X", "components": [{"type": "Glitter"}]}); save("templates/effects/HitParticle.json", d)' \
  "HitParticle.json: /children/" "Glitter"
check misspelt_field 'd = load("templates/items/Enemy6.json"); d["components"][0]["sizee"] = 3; save("templates/items/Enemy6.json", d)' \
  "Enemy6.json: /components/0/sizee" "unknown member \"sizee\" of component"
check missing_svg 'os.remove(os.path.join(root, "sprites/enemies/cow_1_normal.svg"))' \
  "enemy_cow.json: /stage1/spriteNormal" "cow_1_normal.svg\" does not exist"
check garbage_svg 'put("sprites/enemies/cow_1_normal.svg", bytes(range(256)) * 4)' \
  "enemy_cow.json: /stage1/spriteNormal" "cannot be drawn"

# Nesting that would overflow the stack of the readers: refused before the document is built.
check deep_nesting 'put("settings/game_setting.json", "[" * 50000)' \
  "game_setting.json" "nested deeper than 64 at line 1, column 65"
check deep_nesting_template 'd = load("templates/items/Enemy6.json"); d["x"] = json.loads("[" * 70 + "]" * 70); save("templates/items/Enemy6.json", d)' \
  "Enemy6.json" "nested deeper than 64"
# Lists and curves that leave no game to play: a level with nothing to throw never ends, no main
# screen fails the start, a spawn interval at or below 0 throws an item every frame.
check empty_items "d = load('$LEVELS'); d['levels'][0]['Items'] = []; save('$LEVELS', d)" \
  "city0_levels.json: /levels/0/Items" "at least one item"
check empty_screens 'd = load("settings/ui_prefab_setting.json"); d["models"] = []; save("settings/ui_prefab_setting.json", d)' \
  "ui_prefab_setting.json: /models" "at least one panel"
check no_main_screen 'd = load("settings/ui_prefab_setting.json"); d["models"] = [m for m in d["models"] if m["prefabName"] != "MainPanel"]; save("settings/ui_prefab_setting.json", d)' \
  "ui_prefab_setting.json: /models" "MainPanel"
check negative_curve "d = load('$LEVELS'); d['levels'][0]['intervalCurve']['curveMax'][1][1] = -0.5; save('$LEVELS', d)" \
  "city0_levels.json: /levels/0/intervalCurve/curveMax" "above 0 at time 22.5, found -0.5"
check negative_curve_multiplier "d = load('$LEVELS'); d['levels'][1]['intervalCurve']['curveMultiplier'] = -1; save('$LEVELS', d)" \
  "city0_levels.json: /levels/1/intervalCurve/curveMultiplier" "above 0"
check zero_constant_curve "d = load('$LEVELS'); d['levels'][2]['intervalCurve'] = {'mode': 'Constant'}; save('$LEVELS', d)" \
  "city0_levels.json: /levels/2/intervalCurve/constantMax" "found 0"
# A sound an item names, broken by the synthesiser's rules: refused at start, not at its first play.
check broken_item_sound 'd = load("audio/hit_cow.json"); d["voices"] = "loud"; save("audio/hit_cow.json", d)' \
  "hit_cow.json" "sound used by"
finish
