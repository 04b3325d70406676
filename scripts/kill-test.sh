#!/usr/bin/env bash
# Kills the game right after each commit to its store during a first stretch of play (the built-in
# player through LEVELS levels), restarts it on the same folder each time and checks what was kept:
#   - every restart starts and runs;
#   - a commit that lowers the gold writes something else with it (a purchase is never gold alone);
#   - the restart keeps at least the gold the kill left.
# Usage: scripts/kill-test.sh [PELLORIN] [LEVELS] [WORKDIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/release/app/pellorin}"
levels="${2:-12}"
work="${3:-$(mktemp -d)}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
run=(--headless --autoplay --levels "$levels" --seed 7)

rows() {  # key=kind:value lines of a store, sorted
    python3 - "$1" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for k, kind, v in db.execute("SELECT key, kind, value FROM prefs ORDER BY key"):
    print(f"{k}={kind}:{v}")
PY
}
gold() { grep -E '^Gold(_Test)?=' "$1" | head -1 | sed 's/.*://' || true; }

mkdir -p "$work"
rm -rf "$work/ref"
PELLORIN_PREFS_COMMIT_LOG="$work/ref.log" "$game" "${run[@]}" --data-dir "$work/ref" >/dev/null 2>&1
total=$(wc -l <"$work/ref.log")
echo "reference run: $total commits over $levels levels"

fail=0
prev=""
for ((n = 1; n <= total; n++)); do
    dir="$work/kill"
    rm -rf "$dir"
    set +e
    PELLORIN_PREFS_EXIT_AFTER_COMMITS=$n "$game" "${run[@]}" --data-dir "$dir" >/dev/null 2>&1
    status=$?
    set -e
    if [[ $status -ne 86 ]]; then echo "commit $n: the run ended with $status, not at the kill"; fail=1; continue; fi
    rows "$dir/prefs.sqlite3" >"$work/killed.txt"
    if [[ -n "$prev" ]]; then
        g0=$(gold "$prev"); g1=$(gold "$work/killed.txt")
        changed=$(diff "$prev" "$work/killed.txt" | grep -E '^>' | grep -vE '^> Gold(_Test)?=' | wc -l || true)
        if [[ -n "$g0" && -n "$g1" ]] && python3 -c "import sys; sys.exit(0 if float('$g1') < float('$g0') else 1)" && [[ $changed -eq 0 ]]; then
            echo "commit $n: gold went from $g0 to $g1 with nothing else stored: $(sed -n "${n}p" "$work/ref.log")"
            fail=1
        fi
    fi
    cp "$work/killed.txt" "$work/prev.txt"
    prev="$work/prev.txt"
    # The restart.
    if ! "$game" --headless --frames 30 --data-dir "$dir" >/dev/null 2>&1; then
        echo "commit $n: the restart failed"; fail=1; continue
    fi
    rows "$dir/prefs.sqlite3" >"$work/restarted.txt"
    g1=$(gold "$work/killed.txt"); g2=$(gold "$work/restarted.txt")
    if [[ -n "$g1" ]] && ! python3 -c "import sys; sys.exit(0 if float('${g2:-0}') >= float('$g1') else 1)"; then
        echo "commit $n: the restart lost gold ($g1 -> ${g2:-none})"; fail=1
    fi
done
echo "save points checked: $total; $([[ $fail -eq 0 ]] && echo 'all kept whole' || echo 'FAILURES above')"
exit $fail
