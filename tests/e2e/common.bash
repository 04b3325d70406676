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
# returning_player DIR [test]: makes the saved game in DIR a returning player's, who has seen the
# opening story and the farm's first lesson, so that a start opens on the main screen (not on the
# story, nor on the farm). With "test" it writes the --test-config keys (the "_Test" suffix). Works on
# a fresh folder and on one already played (lessons not named here keep their state).
returning_player() {
  local dir="$1" suffix=""
  [[ "${2:-}" == test ]] && suffix="_Test"
  mkdir -p "$dir"
  sqlite3 "$dir/prefs.sqlite3" \
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);
     INSERT OR REPLACE INTO prefs VALUES('PlayStory$suffix', 'int', 0);
     INSERT OR IGNORE INTO prefs VALUES('isNewTutorial$suffix', 'int', 0);
     INSERT OR REPLACE INTO prefs VALUES('TutorialFarm_1$suffix', 'int', 0);" ||
    fail "cannot make $dir a returning player's"
}
