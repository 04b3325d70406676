# Shared helpers for the end-to-end scripts (sourced; not a test itself).
set -uo pipefail
PELLORIN="$1"
ASSETS="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# expect_status WANT CMD...: runs CMD, keeps stdout+stderr in $WORK/out.txt
expect_status() {
  local want="$1"
  shift
  "$@" >"$WORK/out.txt" 2>&1
  local got=$?
  if [[ "$got" != "$want" ]]; then
    fail "expected exit $want, got $got: $*"
    sed 's/^/    /' "$WORK/out.txt" | tail -20 >&2
    return 1
  fi
  return 0
}
expect_output() {
  if ! grep -qF -- "$1" "$WORK/out.txt"; then
    fail "output lacks \"$1\""
    sed 's/^/    /' "$WORK/out.txt" | tail -20 >&2
  fi
}
finish() {
  if ((failures > 0)); then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "ok"
  exit 0
}
# returning_player DIR: makes DIR's save a returning player's before the first start: the opening story
# played and every tutorial lesson done (both the plain and the test-configuration keys), so scripts
# that are not about the first run meet the main screen at once. Keys already stored are kept.
returning_player() {
  local dir="$1"
  mkdir -p "$dir"
  local sql="CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
  local key value suffix
  for suffix in "" "_Test"; do
    for key in PlayStory:0 isNewTutorial:0 TutorialFarm_1:0 TutorialFarm_2:0 TutorialFarm_3:0 TutorialFarm_4:0 \
      TutorialMain_1:0 TutorialMain_2:0 TutorialMain_3:0 TutorialMain_4:0 TutorialGame_1:0 TutorialGame_2:0 \
      TutorialGame_3:0 TutorialGame_4:0 TutorialGame_5:0 TutorialWeapon_1:0 ClickCheckIn:1 PlayTimes:0; do
      value="${key#*:}"
      sql+="INSERT OR IGNORE INTO prefs(key, kind, value) VALUES('${key%%:*}$suffix', 'int', $value);"
    done
  done
  sqlite3 "$dir/prefs.sqlite3" "$sql"
}
# no_check_in_due DIR: a check-in record whose last check-in lies on a date ahead of any day the tests
# run on, so that the daily calendar stays shut (for scripts that are about something else).
no_check_in_due() {
  local dir="$1" suffix
  mkdir -p "$dir"
  local sql="CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
  for suffix in "" "_Test"; do
    sql+="INSERT OR REPLACE INTO prefs VALUES('isNewCheckIn$suffix', 'int', 0);"
    sql+="INSERT OR REPLACE INTO prefs VALUES('FirstCheckIn$suffix', 'string', '32503680000');"
    sql+="INSERT OR REPLACE INTO prefs VALUES('LastCheckIn$suffix', 'string', '32503680000');"
    sql+="INSERT OR IGNORE INTO prefs VALUES('CheckInTimes$suffix', 'int', 0);"
  done
  sqlite3 "$dir/prefs.sqlite3" "$sql"
}
# story_taps: script lines that tap through the opening story's pictures as a new player does, one tap
# a tenth of a second apart (more taps than pictures: a tap during a picture's fade counts too).
story_taps() {
  local i
  for i in 1 2 3 4 5 6 7 8; do
    printf 'click BtnBG\nwait 0.1\n'
  done
  printf 'click BtnBG\n'
}
