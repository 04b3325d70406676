#!/usr/bin/env bash
# The user's folders: without --data-dir the save lives in $XDG_DATA_HOME/pellorin; a save an earlier
# build left in $XDG_DATA_HOME/Pellorin/Pellorin moves there whole at the first start (the window's
# state on to $XDG_CONFIG_HOME/pellorin), said once in the log; a current save wins over a former one;
# a former folder in use by a running copy is left alone and the start ends with status 3.
source "$(dirname "$0")/common.bash"

export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config"
former="$XDG_DATA_HOME/Pellorin/Pellorin"
current="$XDG_DATA_HOME/pellorin"
mkdir -p "$HOME"

# An earlier build's save: a returning player with 4321 gold and a window of their own.
returning_player "$former"
expect_status 0 "$PELLORIN" --headless --frames 2 --data-dir "$former"
sqlite3 "$former/prefs.sqlite3" "update prefs set value=4321 where key='Gold'"
echo '{"width": 600, "height": 1066, "fullscreen": false}' >"$former/window.json"
before="$(cd "$former" && find . -type f ! -name window.json | sort)"

expect_status 0 "$PELLORIN" --headless --frames 2
[[ ! -e "$XDG_DATA_HOME/Pellorin" ]] || fail "the former folder is still there: $(ls -R "$XDG_DATA_HOME/Pellorin")"
[[ "$(sqlite3 "$current/prefs.sqlite3" "select cast(value as integer) from prefs where key='Gold'")" == "4321" ]] ||
  fail "the moved save lost its gold"
for f in $before; do [[ -f "$current/$f" ]] || fail "$f did not move to $current"; done
grep -q '"width": 600' "$XDG_CONFIG_HOME/pellorin/window.json" || fail "the window's state did not move to the config folder"
[[ ! -e "$current/window.json" ]] || fail "window.json stayed in the data folder"
expect_status 0 "$PELLORIN" --headless --frames 2
[[ "$(grep -c "the saved game moved from $former to $current" "$current/pellorin.log")" == "1" ]] ||
  fail "the move is not said exactly once: $(grep -c moved "$current/pellorin.log")"

# A former folder beside a current save stays as it is, and the log says so.
mkdir -p "$former" && echo "older" >"$former/prefs.sqlite3"
expect_status 0 "$PELLORIN" --headless --frames 2
[[ "$(cat "$former/prefs.sqlite3")" == "older" ]] || fail "the former save was touched"
[[ "$(sqlite3 "$current/prefs.sqlite3" "select cast(value as integer) from prefs where key='Gold'")" == "4321" ]] ||
  fail "the current save lost its gold to the former one"
grep -q "save folder $former is left as it is" "$current/pellorin.log" || fail "no log line about the former folder"

# A former folder an earlier build is running on: nothing moves, and the start says why.
rm -rf "$current"
exec 9<"$former"
flock -n 9 || fail "could not take the former folder's lock for the test"
expect_status 3 "$PELLORIN" --headless --frames 2 && expect_output "in use by another running copy"
exec 9<&-
[[ "$(cat "$former/prefs.sqlite3")" == "older" && ! -e "$current" ]] || fail "the folder in use was moved"
finish
