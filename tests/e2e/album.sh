#!/usr/bin/env bash
# The album against the real game: the built-in player plays level 1 headless, and the album then shows
# the animals it met with the number delivered (the same the store holds), keeps what it did not meet dark, and loses its "new" marks once looked at. The level's counting
# costs no save of its own: the store has the record only after the settlement.
source "$(dirname "$0")/common.bash"

stored() { sqlite3 "$1/prefs.sqlite3" "SELECT value FROM prefs WHERE key='$2';"; }
# entry DIR KEY FIELD: a field of an album entry ("" when the entry is absent).
entry() {
  python3 -c "
import json,sys
t=sys.argv[1]
e=json.loads(t)['met'].get(sys.argv[2]) if t else None
print('' if e is None else e.get(sys.argv[3], ''))" "$(stored "$1" Album)" "$2" "$3"
}

D="$WORK/d"
returning_player "$D"
no_check_in_due "$D"
expect_status 0 "$PELLORIN" --headless --seed 5 --play-level 0 --autoplay --report "$WORK/r.json" --data-dir "$D" ||
  finish
album=$(stored "$D" Album)
[[ -n "$album" ]] || fail "no album record after a settled level"
chicks=$(entry "$D" animal-0-1 delivered)
[[ "$chicks" =~ ^[0-9]+$ ]] && ((chicks > 0)) || fail "no chick counted as delivered: $album"
[[ "$(entry "$D" animal-0-1 new)" == "True" ]] || fail "the first chick met is not marked new: $album"
[[ -z "$(entry "$D" animal-5-3 delivered)" ]] || fail "a prize cow was never in level 1: $album"
grep -q "animal-0-1" <<<"$album" || fail "the record names no chick"

cat >"$WORK/look.txt" <<S
until MainPanel 10
click BtnCollection
until AlbumPanel 5
expect text TxtDetailName 小鸡·幼年期
expect text TxtDetailCount 已送上卡车 $chicks 只
screenshot $WORK/album.png
click Cell_animal-5-3
expect text TxtDetailName ？？？
expect text TxtDetailLine 还没在关卡里遇见过。
click BtnClose
until MainPanel 5
quit
S
expect_status 0 "$PELLORIN" --headless --seed 5 --script "$WORK/look.txt" --data-dir "$D" || true
[[ "$(entry "$D" animal-0-1 new)" == "" ]] || fail "the chick is still new after the album was looked at"
[[ "$(entry "$D" animal-0-1 delivered)" == "$chicks" ]] || fail "looking at the album changed a count"

# A second level adds to the count.
expect_status 0 "$PELLORIN" --headless --seed 6 --play-level 0 --autoplay --data-dir "$D" || finish
more=$(entry "$D" animal-0-1 delivered)
((more > chicks)) || fail "a second level did not add to the $chicks chicks delivered (now $more)"
finish
