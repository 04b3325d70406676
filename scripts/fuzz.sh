#!/usr/bin/env bash
# Fuzzes one target of fuzz/ for a set time with the clang build (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer), starting from its checked-in corpus fuzz/corpus/TARGET/.
#
#   scripts/fuzz.sh TARGET [MINUTES] [WORKERS]     TARGET: settings, templates, records or script
#                                                  MINUTES: default 10; WORKERS: processes, default 1
#
# Everything it finds stays out of the repository, under build/fuzz-runs/TARGET/: new corpus entries in
# corpus/, crashes, hangs and memory blow-ups in findings/, the fuzzer's output in fuzz.log. To keep an
# input as a regression, copy it to fuzz/corpus/TARGET/found-WHAT (./test replays every file there).
# Ends with one line: target, seconds, executions, findings. Exits 1 when something was found.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
targets=(settings templates records script)
target="${1:-}"
minutes="${2:-10}"
workers="${3:-1}"
if [[ ! " ${targets[*]} " == *" $target "* ]]; then
  echo "usage: scripts/fuzz.sh TARGET [MINUTES] [WORKERS]   (TARGET: ${targets[*]})" >&2
  exit 2
fi
[[ "$minutes" =~ ^[0-9]+$ && "$minutes" -ge 1 ]] || { echo "MINUTES must be a whole number of at least 1" >&2; exit 2; }
[[ "$workers" =~ ^[0-9]+$ && "$workers" -ge 1 ]] || { echo "WORKERS must be a whole number of at least 1" >&2; exit 2; }

"$root/scripts/ensure-deps.sh" "$root/scripts/debian-packages.txt" "$root/scripts/debian-packages-fuzz.txt"
build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELLORIN_SANITIZE=ON -DPELLORIN_FUZZ=ON >/dev/null
cmake --build "$build" -j"${PELLORIN_BUILD_JOBS:-4}" --target "fuzz_$target" >/dev/null

run="$root/build/fuzz-runs/$target"
mkdir -p "$run/corpus" "$run/findings"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
# libFuzzer's fork mode, which goes on after a finding, so one run collects them all.
args=(-max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024
      -print_final_stats=1 -artifact_prefix="$run/findings/"
      -fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
# New entries go to the first folder (outside the repository); the checked-in corpus is only read.
set +e
start=$SECONDS
"$build/fuzz/fuzz_$target" "${args[@]}" "$run/corpus" "$root/fuzz/corpus/$target" >"$run/fuzz.log" 2>&1
status=$?
set -e
seconds=$((SECONDS - start))
# One process prints its total at the end; fork mode only its running count ("#N: cov: ...").
execs=$( (grep -o 'stat::number_of_executed_units: [0-9]*' "$run/fuzz.log" || true) | awk '{s += $2} END {print s + 0}')
((execs > 0)) || execs=$( (grep -o '^#[0-9]*' "$run/fuzz.log" || true) | tail -1 | tr -d '#')
findings=$(find "$run/findings" -type f | wc -l)
echo "fuzz $target: ${seconds} s, $execs executions, $findings findings (status $status; log $run/fuzz.log)"
if ((findings > 0)); then
  find "$run/findings" -type f | sed 's/^/  /'
  exit 1
fi
exit 0
