# Shared helpers for the end-to-end scripts (sourced; not a test itself).
set -uo pipefail
PELLORIN="$1"
ASSETS="$2"
WORK="$3"
rm -rf "$WORK"
mkdir -p "$WORK"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# expect_status WANT CMD...: runs CMD, keeps stdout+stderr in $WORK/out.txt
expect_status() {
  local want="$1"
  shift
  "$@" >"$WORK/out.txt" 2>&1
  local got=$?
  if [[ "$got" != "$want" ]]; then
    fail "expected exit $want, got $got: $*"
    sed 's/^/    /' "$WORK/out.txt" | tail -20 >&2
    return 1
  fi
  return 0
}
expect_output() {
  if ! grep -qF -- "$1" "$WORK/out.txt"; then
    fail "output lacks \"$1\""
    sed 's/^/    /' "$WORK/out.txt" | tail -20 >&2
  fi
}
finish() {
  if ((failures > 0)); then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "ok"
  exit 0
}
