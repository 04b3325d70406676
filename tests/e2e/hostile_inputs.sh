#!/usr/bin/env bash
# Inputs that are not what they seem: a script that is a device, a pipe or too long, empty paths, an
# output on a full disk, two data folders that share one store through a link, a data folder that is a
# link to nowhere, and a run that both stopped short and lost saves. Each is refused or reported with
# its own status, at once.
source "$(dirname "$0")/common.bash"

# The user's own folders point into the work folder, so a path taken as "not given" shows up there.
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CACHE_HOME="$WORK/home/cache"
mkdir -p "$HOME"

# refused STATUS TEXT ARGS...: the status and the message, and no data folder made.
refused() {
  local status="$1" text="$2"
  shift 2
  rm -rf "$WORK/fresh"
  expect_status "$status" "$PELLORIN" --headless --data-dir "$WORK/fresh" "$@" && expect_output "$text"
  [[ ! -e "$WORK/fresh" ]] || fail "$*: the data folder was created"
}

# An empty path is refused, not taken as "not given" (--data-dir '' would play on the user's save).
for option in --data-dir --cache-dir --report --screenshot --script --assets; do
  expect_status 2 "$PELLORIN" --headless --frames 1 "$option" "" && expect_output "$option"
done
[[ -z "$(ls -A "$HOME")" ]] || fail "an empty path reached the user's folders: $(ls -R "$HOME" | head -5)"

# Scripts: only regular files of at most 1 MiB are read. /dev/zero would be read for ever.
refused 2 "the script /dev/zero is not a regular file" --script /dev/zero
mkfifo "$WORK/pipe"
refused 2 "is not a regular file" --script "$WORK/pipe"
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' '#' >"$WORK/long.txt"
refused 2 "is longer than 1048576 bytes" --script "$WORK/long.txt"
# Exactly at the limit is read (all comment: nothing to do).
head -c $((1024 * 1024)) /dev/zero | tr '\0' '#' >"$WORK/limit.txt"
expect_status 0 "$PELLORIN" --headless --frames 1 --data-dir "$WORK/limit" --script "$WORK/limit.txt"

# Outputs that cannot be written: status 2 and the reason, after a run that was otherwise sound.
expect_status 2 "$PELLORIN" --headless --frames 2 --data-dir "$WORK/full" --report /dev/full &&
  expect_output "cannot write the report /dev/full: No space left on device"
expect_status 2 "$PELLORIN" --headless --frames 2 --data-dir "$WORK/full" --screenshot /dev/full &&
  expect_output "cannot write screenshot /dev/full: No space left on device"

# Two folders whose store is one file: the copy that holds it keeps it. The lock is held here as a
# running copy holds it, on the file the link reaches.
mkdir -p "$WORK/one" "$WORK/two"
expect_status 0 "$PELLORIN" --headless --frames 1 --data-dir "$WORK/one"
ln -s "$WORK/one/prefs.sqlite3" "$WORK/two/prefs.sqlite3"
exec 9<"$WORK/one/prefs.sqlite3"
flock -n 9 || fail "could not take the store's lock for the test"
expect_status 3 "$PELLORIN" --headless --frames 1 --data-dir "$WORK/two" &&
  expect_output "its store $WORK/one/prefs.sqlite3 is in use by another running copy"
exec 9<&-
expect_status 0 "$PELLORIN" --headless --frames 1 --data-dir "$WORK/two"
# And the other way round: a running copy of the first folder (its store's lock is taken as the game
# takes it, by the game itself) keeps the second out.
exec 9<"$WORK/two/prefs.sqlite3"
flock -n 9 || fail "could not take the store's lock through the link"
expect_status 3 "$PELLORIN" --headless --frames 1 --data-dir "$WORK/one" && expect_output "in use"
exec 9<&-

# A data folder that is a link to a missing place says so (not "File exists").
ln -s "$WORK/gone/away" "$WORK/dangling"
expect_status 3 "$PELLORIN" --headless --frames 1 --data-dir "$WORK/dangling" &&
  expect_output "is a symbolic link to a missing place ($WORK/gone/away)"
[[ ! -e "$WORK/gone" ]] || fail "the link's target was created"

# A run that stopped short (1) and lost saves (3) ends with 3: the lost progress is what matters.
ro="$WORK/readonly"
returning_player "$ro"
no_check_in_due "$ro"
expect_status 0 "$PELLORIN" --headless --frames 1 --data-dir "$ro"
if [[ "$(id -u)" == 0 ]]; then
  chown -R nobody "$ro"
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  as_player=()
fi
chmod 444 "$ro/prefs.sqlite3"
if expect_status 3 "${as_player[@]}" "$PELLORIN" --headless --play-level 0 --frames 120 --data-dir "$ro" \
  --assets "$ASSETS"; then
  expect_output "before it was done"
  expect_output "keys not saved:"
fi
finish
