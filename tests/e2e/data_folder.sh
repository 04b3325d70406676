#!/usr/bin/env bash
# The data folder: a second copy on the same folder is refused with status 3, a folder that cannot be
# used gives status 3, and a damaged store is moved aside while the game starts with a new profile.
source "$(dirname "$0")/common.bash"

data="$WORK/data"
# Hold the lock the way a running copy does, then try to start a second copy.
mkdir -p "$data"
exec 9>"$data/pellorin.lock"
flock -n 9 || fail "could not take the lock for the test"
expect_status 3 "$PELLORIN" --headless --frames 1 --data-dir "$data" && expect_output "in use"
exec 9>&-
expect_status 0 "$PELLORIN" --headless --frames 1 --data-dir "$data"

# A plain file where the folder should be.
touch "$WORK/not_a_folder"
expect_status 3 "$PELLORIN" --headless --frames 1 --data-dir "$WORK/not_a_folder"

# A store that is not a database at all.
bad="$WORK/bad"
mkdir -p "$bad"
head -c 4096 /dev/urandom >"$bad/prefs.sqlite3"
if expect_status 0 "$PELLORIN" --headless --frames 2 --data-dir "$bad"; then
  ls "$bad" | grep -q "prefs.sqlite3.damaged-" || fail "the damaged store was not kept aside"
  [[ "$(sqlite3 "$bad/prefs.sqlite3" "select value from prefs where key='isNewUser'")" == "0" ]] ||
    fail "no new profile after the damaged store"
  grep -qi "damaged" "$bad/pellorin.log" || fail "no log line about the damaged store"
fi

# A profile record that is not JSON: the game starts, the text is kept aside.
rec="$WORK/record"
expect_status 0 "$PELLORIN" --headless --frames 1 --data-dir "$rec"
sqlite3 "$rec/prefs.sqlite3" "update prefs set value='{not json' where key='SkillsLevel'"
if expect_status 0 "$PELLORIN" --headless --frames 1 --data-dir "$rec"; then
  [[ "$(sqlite3 "$rec/prefs.sqlite3" "select value from prefs where key='SkillsLevel_Damaged'")" == "{not json" ]] ||
    fail "the damaged record text was not kept"
fi
finish
