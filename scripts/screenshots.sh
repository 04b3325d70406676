#!/usr/bin/env bash
# Regenerates a picture of every screen into docs/screenshots/<language>/, headless and reproducibly:
# every run starts from a fresh data folder with a fixed seed on the game's manual clock, and reaches
# its screen through input scripts as a player would (`open PANEL` for the shop and the skins).
#
#   scripts/screenshots.sh [--pellorin BINARY] [--out DIR] [LANGUAGE...]     (default language: zh)
#
# Without --pellorin the release build in build/release is built (or brought up to date) first.
# Chinese is the game's own text; for any other language the game is given `--lang LANGUAGE`.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
PELLORIN=""
OUT="$ROOT/docs/screenshots"
LANGUAGES=()
while (($#)); do
  case "$1" in
  --pellorin) PELLORIN="$2"; shift 2 ;;
  --out) OUT="$2"; shift 2 ;;
  -h | --help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  -*) echo "screenshots.sh: unknown option $1" >&2; exit 2 ;;
  *) LANGUAGES+=("$1"); shift ;;
  esac
done
((${#LANGUAGES[@]})) || LANGUAGES=(zh)
command -v sqlite3 >/dev/null || { echo "screenshots.sh: needs the sqlite3 tool (apt-get install sqlite3)" >&2; exit 2; }
if [[ -z "$PELLORIN" ]]; then
  cmake -S "$ROOT" -B "$ROOT/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$ROOT/build/release" -j4 --target pellorin >/dev/null
  PELLORIN="$ROOT/build/release/app/pellorin"
fi
[[ -x "$PELLORIN" ]] || { echo "screenshots.sh: no game binary at $PELLORIN" >&2; exit 2; }
for lang in "${LANGUAGES[@]}"; do
  [[ "$lang" == zh ]] || grep -q -- --lang <<<"$("$PELLORIN" --help 2>&1)" ||
    { echo "screenshots.sh: this build of the game has no --lang option for \"$lang\"" >&2; exit 2; }
done
ASSETS="$ROOT/assets"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
# The save helpers of the end-to-end scripts (a returning player, no check-in due).
set -- "$PELLORIN" "$ASSETS" "$TMP/e2e"
set +eu
source "$ROOT/tests/e2e/common.bash"
set -eu

# run NAME SCRIPT [OPTIONS...]: plays SCRIPT (its SHOTS stands for the output folder) on the save in
# $TMP/NAME; stops the whole run when the game fails.
run() {
  local name="$1" script="$2"
  shift 2
  sed "s#SHOTS#$SHOTS#g" <<<"$script" >"$TMP/$name.txt"
  if ! "${GAME[@]}" --headless --seed 7 --data-dir "$TMP/$name" --script "$TMP/$name.txt" "$@" \
    >"$TMP/$name.log" 2>&1; then
    echo "screenshots.sh: the run \"$name\" failed:" >&2
    tail -5 "$TMP/$name.log" >&2
    exit 1
  fi
}
# prepare NAME SQL: a first start makes the records of save NAME (a returning player's), then SQL
# changes them.
prepare() {
  returning_player "$TMP/$1"
  no_check_in_due "$TMP/$1"
  "${GAME[@]}" --headless --frames 2 --seed 7 --data-dir "$TMP/$1" >/dev/null 2>&1
  [[ -z "$2" ]] || sqlite3 "$TMP/$1/prefs.sqlite3" "$2"
}
# set_pref KEY VALUE: the SQL that stores VALUE (a number, or a text in single quotes) under KEY.
set_pref() { echo "UPDATE prefs SET value=$2 WHERE key='$1';"; }

for lang in "${LANGUAGES[@]}"; do
  SHOTS="$OUT/$lang"
  mkdir -p "$SHOTS"
  rm -f "$SHOTS"/*.png
  rm -rf "${TMP:?}"/[a-z]*
  if [[ "$lang" == zh ]]; then
    # The Chinese texts are the game's own: a desktop in another language must not change them.
    GAME=(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=zh_CN.UTF-8 "$PELLORIN")
  else
    GAME=("$PELLORIN" --lang "$lang")
  fi

  # A new player: the story, the start lesson, the first level's swipe lesson and its goal pages.
  run first "
until StoryPanel 10
wait 2.5
screenshot SHOTS/story.png
$(printf 'click BtnBG\nwait 0.1\n%.0s' {1..9})
wait 2
expect panel NewTutorialPanel
click BtnBG
wait 1.6
screenshot SHOTS/lesson_start.png
click StartGame
until GamePanel 10
wait 4
screenshot SHOTS/lesson.png
# the built-in player swipes the first animal, then leaves the goal pages that its points bring up
# (it would tap them away) for the picture
autoplay on
wait 1.5
autoplay off
until NewTutorialPanel 30
wait 0.5
screenshot SHOTS/lesson_goal.png
quit"

  # A returning player at the start: the main screen, the truck, the level select, the farm, the
  # settings and the about screen, the quit question, the shop and the skins.
  prepare start ""
  run start "
until MainPanel 10
wait 2
screenshot SHOTS/main.png
click BtnTruck
until TruckPanel 5
wait 1
screenshot SHOTS/truck.png
click BtnBG
wait 1
click BtnLevel
until LevelPanel 5
wait 1
screenshot SHOTS/levels.png
click BtnClose
wait 1
click BtnSetting
until SetUpPanel 5
wait 1
screenshot SHOTS/settings.png
click BtnAbout
until AboutPanel 5
wait 1
screenshot SHOTS/about.png
key Escape
wait 0.5
key Escape
wait 1
key Escape
wait 0.5
expect panel ShowDialogPanel_2Btn
screenshot SHOTS/dialog_quit.png
key Escape
wait 0.5
open ShopPanel
wait 1
screenshot SHOTS/shop.png
key Escape
wait 1
open CarSkinPanel
wait 1
screenshot SHOTS/skins.png
key Escape
wait 1
click BtnFarm
until FarmPanel 10
wait 1.5
screenshot SHOTS/farm.png
quit"

  # A player past level 3 with the pat: the weapon screen, a level with its weapon button, the pause
  # menu and its question, the settlement.
  prepare armed "$(set_pref Gold 2400)$(set_pref UnlockedCityLevel "'{\"0\":3}'")$(set_pref CurSkillId 1)
    $(set_pref SkillsLevel "'{\"0\":{\"sizeLv\":1,\"durationLv\":1},\"1\":{\"sizeLv\":2,\"durationLv\":1}}'")"
  run armed "
until MainPanel 10
wait 2
screenshot SHOTS/main_armed.png
click BtnWeapon
until WeaponPanel 5
wait 1
screenshot SHOTS/weapon.png
click BtnBG
wait 1
click BtnStart
until GamePanel 10
autoplay on
wait 8
screenshot SHOTS/level.png
key Escape
wait 0.5
screenshot SHOTS/pause.png
click BtnHome
wait 0.5
expect panel ShowDialogPanel_2Btn
screenshot SHOTS/dialog_leave.png
click BtnCancel
wait 0.3
key Escape
until SettlementPanel 200
wait 3
screenshot SHOTS/settlement.png
quit" --ads none

  # A player some levels in: the main screen's album badge, the album with a row's reward ready and
  # the map of the farms.
  album='{"met":{"animal-0-1":{"delivered":184},"animal-0-2":{"delivered":62,"new":true},"animal-1-1":{"delivered":47},"animal-1-2":{"delivered":12},"animal-1-3":{"delivered":3,"new":true},"animal-2-1":{"delivered":9,"new":true},"prop-slow":{"delivered":6},"prop-bomb":{"delivered":2},"prop-double":{"delivered":4}},"paid":[]}'
  prepare album "$(set_pref UnlockedCityLevel "'{\"0\":5}'")
    INSERT OR REPLACE INTO prefs VALUES('Album', 'string', '$album');"
  run album "
until MainPanel 10
wait 2
screenshot SHOTS/main_album.png
click BtnCollection
until AlbumPanel 5
wait 1
screenshot SHOTS/album.png
click BtnClose
until MainPanel 5
wait 1
click BtnMap
until MapPanel 5
wait 1
screenshot SHOTS/map.png
quit"
  # A player past the authored levels: the main screen's level board, the level select on the page of
  # the generated levels and a generated level's board in play.
  prepare endless "$(set_pref Gold 5200)$(set_pref UnlockedCityLevel "'{\"0\":11,\"1\":11,\"2\":14}'")$(set_pref CurSkillId 1)
    $(set_pref UnlockedCity 2)$(set_pref CurCityId 2)
    $(set_pref SkillsLevel "'{\"0\":{\"sizeLv\":1,\"durationLv\":1},\"1\":{\"sizeLv\":3,\"durationLv\":2}}'")
    INSERT OR REPLACE INTO prefs VALUES('LevelStars', 'string', '{\"0\":{\"0\":3,\"1\":3,\"2\":3,\"3\":3,\"4\":2,\"5\":3,\"6\":2,\"7\":3,\"8\":2,\"9\":2,\"10\":3,\"11\":2},\"1\":{\"0\":3,\"1\":2,\"2\":3,\"3\":2,\"4\":2,\"5\":3,\"6\":2,\"7\":2,\"8\":3,\"9\":2,\"10\":2,\"11\":2},\"2\":{\"0\":3,\"1\":3,\"2\":2,\"3\":3,\"4\":2,\"5\":3,\"6\":2,\"7\":3,\"8\":2,\"9\":2,\"10\":3,\"11\":2,\"12\":3,\"13\":2}}');
    INSERT OR REPLACE INTO prefs VALUES('BoughtSeeds', 'string', '{\"0\":1,\"1\":1,\"2\":1}');"
  run endless "
until MainPanel 10
wait 2
screenshot SHOTS/main_endless.png
click BtnLevel
until LevelPanel 5
wait 1
screenshot SHOTS/levels_endless.png
click BtnLevel39
until GamePanel 10
autoplay on
wait 6
screenshot SHOTS/level_endless.png
quit" --ads none

  # The daily calendar opens by itself for a returning player; the day's prize comes in a pop-up.
  returning_player "$TMP/checkin"
  run checkin "
until CheckInPanel 10
wait 1
screenshot SHOTS/checkin.png
click Day1
wait 1
screenshot SHOTS/reward.png
quit"

  # The radio's offer (the test timing announces it within seconds).
  returning_player "$TMP/radio"
  no_check_in_due "$TMP/radio"
  run radio "
until MainPanel 10
wait 6
click ImgNew
until RadioPanel 5
wait 1
screenshot SHOTS/radio.png
quit" --test-config

  # Back after an hour away with three chickens: the offline income.
  prepare offline ""
  stamp="$(sqlite3 "$TMP/offline/prefs.sqlite3" "SELECT value FROM prefs WHERE key='OfflineTimeStamp'")"
  sqlite3 "$TMP/offline/prefs.sqlite3" \
    "$(set_pref AnimalRecord "'{\"0\":{\"count\":3,\"lastTimeStamp\":\"$((stamp / 1000))\"}}'")"
  run offline "
until MainPanel 10
wait 0.5
focus lost
clock +3600
focus gained
until OfflinePanel 5
wait 1
screenshot SHOTS/offline.png
quit"
  # The settings with less motion and the largest text size chosen.
  returning_player "$TMP/access"
  no_check_in_due "$TMP/access"
  run access "
until MainPanel 10
click BtnSetting
until SetUpPanel 5
click BtnMotion
click BtnTextSize
click BtnTextSize
wait 1
screenshot SHOTS/settings_access.png
quit"

  # The last level of the first city passed (by the built-in player): the next city's pop-up over
  # the main screen.
  prepare city ""
  run city "
until MainPanel 10
click BtnStart
until GamePanel 10
autoplay on
until SettlementPanel 200
autoplay off
wait 1
click BtnPickGold
until CityUnlockPanel 10
wait 1.5
screenshot SHOTS/city_unlock.png
quit" --unlock-to 11
  echo "$SHOTS: $(ls "$SHOTS" | wc -l) screenshots"
done
