#!/bin/sh
# Keeps the English catalogue complete. Without an argument: collects every text the player sees
# (the Chinese strings of the JSON assets, the Tr("...")/N_("...") strings of the code) into
# po/pellorin.pot, merges the new ones into po/en.po with an empty translation, and checks. With
# "check": only checks that po/en.po translates every one of them (what the tests run).
set -e
here=$(dirname "$0")
case "${1:-update}" in
  update) exec python3 "$here/po_tool.py" update ;;
  check) exec python3 "$here/po_tool.py" check ;;
  *) echo "usage: $0 [update|check]" >&2; exit 2 ;;
esac
