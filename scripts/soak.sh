#!/usr/bin/env bash
# Soak run: the built-in player plays LEVELS levels (default 200) in one headless run of the sanitizer
# build (the gcc Debug build of ./test, with AddressSanitizer, UndefinedBehaviorSanitizer and leak
# checks), from a new player's first start on, through the menus and settlements.
#
#   scripts/soak.sh [LEVELS] [--test-config] [--seed N]
#
# Reports what the sanitizers said, the exceptions the game caught and logged, the errors it logged,
# the levels settled (passed / failed) against the report, and the resident memory (RSS, sampled
# every second): its peak over the first tenth of the levels, over the last tenth, and the process's
# own high-water mark. Its files go to build/soak/ (stderr.log, report.json, rss.tsv, the data folder).
# Exits 0 when the run is clean, 1 when anything was found.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
levels=200
config=()
seed=7
while (($#)); do
  case "$1" in
    --test-config) config=(--test-config) ;;
    --seed) seed="${2:?--seed needs a number}"; shift ;;
    *) levels="$1" ;;
  esac
  shift
done
[[ "$levels" =~ ^[0-9]+$ && "$levels" -ge 1 ]] || { echo "LEVELS must be a whole number of at least 1" >&2; exit 2; }

"$root/scripts/ensure-deps.sh"
build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DPELLORIN_SANITIZE=ON >/dev/null
cmake --build "$build" -j"${PELLORIN_BUILD_JOBS:-4}" --target pellorin >/dev/null

out="$root/build/soak"
rm -rf "$out"
mkdir -p "$out/data"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# Ten minutes of game frames per level is far more than any level and its menus take.
frames=$((levels * 60 * 600))
settled='^\[warning\] level [0-9]+ (passed|failed)'
start=$SECONDS
set +e
"$build/app/pellorin" --headless "${config[@]}" --seed "$seed" --autoplay --levels "$levels" --frames "$frames" \
  --data-dir "$out/data" --report "$out/report.json" 2>"$out/stderr.log" >/dev/null &
pid=$!
printf 'seconds\tlevels\trss_kb\n' >"$out/rss.tsv"
hwm=0
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [[ -n "$peak" ]] && hwm=$peak
  [[ -n "$rss" ]] && printf '%s\t%s\t%s\n' $((SECONDS - start)) "$(grep -cE "$settled" "$out/stderr.log")" "$rss" >>"$out/rss.tsv"
  sleep 1
done
wait "$pid"
status=$?
set -e
seconds=$((SECONDS - start))

python3 - "$out" "$levels" "$status" "$seconds" "$hwm" <<'PY'
import json, os, re, sys
out, wanted, status, seconds, hwm = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
log = open(os.path.join(out, "stderr.log"), encoding="utf-8", errors="replace").read().splitlines()
sanitizer = [l for l in log if re.search(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: ", l)]
exceptions = [l for l in log if l.startswith("[exception]")]
errors = [l for l in log if l.startswith("[error]")]
levels, passed = 0, 0
try:
    report = json.load(open(os.path.join(out, "report.json")))
    levels = len(report["levels"])
    passed = sum(1 for l in report["levels"] if l["pass"])
    frames = report["frames"]
except (OSError, ValueError, KeyError):
    report, frames = None, 0
samples = []
for line in open(os.path.join(out, "rss.tsv")).read().splitlines()[1:]:
    s, n, rss = line.split("\t")
    samples.append((int(s), int(n), int(rss)))
tenth = max(1, wanted // 10)
first = [r for _, n, r in samples if n < tenth]
last = [r for _, n, r in samples if n >= wanted - tenth]
mb = lambda kb: f"{kb / 1024:.0f} MB" if kb else "n/a"
print(f"soak: {levels} of {wanted} levels settled ({passed} passed, {levels - passed} failed) in {seconds} s, "
      f"{frames} frames, exit status {status}")
print(f"  sanitizer reports: {len(sanitizer)}")
for l in sanitizer[:10]:
    print("    " + l)
print(f"  caught exceptions: {len(exceptions)}")
for l in sorted(set(exceptions))[:10]:
    print("    " + l[:300])
print(f"  logged errors: {len(errors)}")
for l in sorted(set(errors))[:10]:
    print("    " + l[:300])
print(f"  RSS: peak over the first {tenth} levels {mb(max(first, default=0))}, over the last {tenth} "
      f"{mb(max(last, default=0))}; high-water mark {mb(hwm)} ({len(samples)} samples in {out}/rss.tsv)")
clean = status == 0 and levels >= wanted and not sanitizer and not exceptions
sys.exit(0 if clean else 1)
PY
