#!/usr/bin/env bash
# The command line: help, version, bad options exit 2 with a plain message that quotes an argument at
# most once, cut and escaped; nothing is written to the data folder before the command line and the
# script are accepted; a headless run that did not finish what it was asked exits 1 and says what.
source "$(dirname "$0")/common.bash"

expect_status 0 "$PELLORIN" --help && expect_output "--headless" && expect_output "--check-assets"
expect_status 0 "$PELLORIN" --version && expect_output "pellorin "
expect_status 2 "$PELLORIN" --no-such-option && expect_output "Usage"
expect_status 2 "$PELLORIN" --window 540x960 --fullscreen
expect_status 2 "$PELLORIN" --headless --assets "$WORK/nowhere"

# bad_value EXPECTED-TEXT ARGS...: exit 2, the message, short, and no data folder made.
bad_value() {
  local text="$1"
  shift
  rm -rf "$WORK/fresh"
  if expect_status 2 "$PELLORIN" --headless --data-dir "$WORK/fresh" "$@"; then
    expect_output "$text"
    (($(wc -c <"$WORK/out.txt") < 6000)) || fail "$*: the message is $(wc -c <"$WORK/out.txt") bytes long"
  fi
  [[ ! -e "$WORK/fresh" ]] || fail "$*: the data folder was created"
}
bad_value "--frames must be at least 0" --frames -3
bad_value "--frames must be at most 100000000" --frames 99999999999999999999
bad_value "--frames takes a whole number" --frames 1e5
bad_value "--levels must be at least 1" --levels 0
bad_value "--levels must be at least 1" --levels -7
bad_value "--levels must be at most 100000" --levels 99999999999
bad_value "--seed takes a whole number" --seed notanumber
bad_value "--seed takes a whole number" --seed -1
bad_value "--play-level must be at least 0" --play-level -1
bad_value "WxH" --window big
# The last city's levels go on up to level number 99999 (index 99974 of the last city, after the 24 levels of the others).
bad_value "levels 0 to 99974" --play-level 99999

# A huge argument is refused without being echoed (one argument may hold at most 128 KiB on Linux;
# the 10 MB case runs in-process in the unit tests); binary garbage is escaped, never sent raw.
huge=$(head -c 120000 /dev/zero | tr '\0' 'a')
bad_value "longer than 4096 bytes" --script "$huge"
(($(grep -o a "$WORK/out.txt" | wc -l) < 200)) || fail "the huge argument was echoed"
garbage=$'\x01\x1b[31m\xff\xfe'
bad_value '\x1B[31m\xFF\xFE' --window "$garbage"
LC_ALL=C grep -q $'\x1b' "$WORK/out.txt" && fail "an escape byte reached the terminal"
[[ $(grep -o 'x1B\[31m' "$WORK/out.txt" | wc -l) -le 1 ]] || fail "the argument was quoted twice"

# A rejected script leaves a fresh data folder untouched (no profile).
printf 'wait 1\nfrobnicate now\n' >"$WORK/bad.txt"
bad_value 'unknown command "frobnicate"' --script "$WORK/bad.txt"
expect_output "bad.txt:2"
printf 'wait -5\n' >"$WORK/negative.txt"
bad_value "wait takes seconds of 0 or more" --script "$WORK/negative.txt"
printf 'click \x01\x1bBtn\n' >"$WORK/binary.txt"
if expect_status 1 "$PELLORIN" --headless --data-dir "$WORK/d_binary" --script "$WORK/binary.txt"; then
  expect_output 'no active UI object named "\x01\x1BBtn"'
  LC_ALL=C grep -q $'\x1b' "$WORK/out.txt" && fail "the script's escape byte reached the terminal"
  [[ $(grep -c 'x1BBtn' "$WORK/out.txt") -eq 1 ]] || fail "the script line was quoted more than once"
fi

# unfinished EXPECTED-TEXT ARGS...: the run stops before it is done: exit 1 and the line says what.
unfinished() {
  local text="$1"
  shift
  rm -rf "$WORK/d_unfinished"
  if expect_status 1 "$PELLORIN" --headless --data-dir "$WORK/d_unfinished" --report "$WORK/r.json" "$@"; then
    expect_output "before it was done"
    expect_output "$text"
    python3 -c "import json,sys; r=json.load(open(sys.argv[1])); assert r['unfinished'], r" "$WORK/r.json" ||
      fail "$*: the report does not say what was left"
  fi
}
printf 'wait 1e9\n' >"$WORK/forever.txt"
unfinished "the script's waits take 1000000000 s" --script "$WORK/forever.txt"
printf 'wait 2\nexpect panel MainPanel\n' >"$WORK/short.txt"
unfinished "script's waits take 2 s but the run stops after 60 frames" --frames 60 --script "$WORK/short.txt"
printf 'until NoSuchPanel 100\nquit\n' >"$WORK/until.txt"
unfinished 'the next command was '"$WORK"'/until.txt:1 ("until NoSuchPanel 100")' --frames 30 --script "$WORK/until.txt"
unfinished "level 0 was started but never settled" --play-level 0 --autoplay --frames 30
unfinished "--levels 2 asked for 2 settled levels, 0 were settled" --autoplay --levels 2 --frames 30

# What finishes exits 0: a demo run to its frame cap, a script to its end.
expect_status 0 "$PELLORIN" --headless --frames 5 --data-dir "$WORK/d_demo"
printf 'wait 0.5\nquit\nwait 1e9\n' >"$WORK/quits.txt"
expect_status 0 "$PELLORIN" --headless --data-dir "$WORK/d_quit" --script "$WORK/quits.txt"
finish
