#!/usr/bin/env bash
# The manual page keeps up with the program: every option --help lists has its entry in pellorin.6,
# and the page names each exit status --help lists.
source "$(dirname "$0")/common.bash"

page="$ASSETS/../packaging/pellorin.6"
expect_status 0 "$PELLORIN" --help
options="$(grep -oE '^  (-h,)?--[a-z][a-z-]*' "$WORK/out.txt" | sed 's/^ *-h,/  /; s/^ *//')"
[[ -n "$options" ]] || fail "no options found in --help"
for option in $options; do
  grep -qE "^\.(B|BI|BR) ${option//-/\\\\-}( |$)" "$page" || fail "the manual page has no entry for $option"
done
for status in 0 1 2 3; do
  grep -qE "^  $status  " "$WORK/out.txt" || fail "--help lists no exit status $status"
  grep -A1 -x '\.TP' "$page" | grep -qx "\.B $status" || fail "the manual page lists no exit status $status"
done
finish
