#!/bin/sh
# Each bad option value stops the game at once with exit code 2 and a message naming the option;
# an unknown language runs on with a warning. $1: the parapet binary.
game="$1"
failed=0
expect_exit2() {
  out=$(timeout 20 "$game" --headless "$@" 2>&1 </dev/null)
  code=$?
  if [ "$code" -ne 2 ]; then
    echo "FAIL: '$*' exited with $code, not 2: $(printf '%s' "$out" | tail -n 2)"; failed=1
  elif ! printf '%s' "$out" | grep -q -- "$1"; then
    echo "FAIL: '$*' did not name $1: $(printf '%s' "$out" | tail -n 2)"; failed=1
  fi
}
expect_exit2 --seconds nan
expect_exit2 --seconds -5
expect_exit2 --seconds inf
expect_exit2 --frames -1
expect_exit2 --frames 1e12
expect_exit2 --frames 2147483648
expect_exit2 --seed -3
expect_exit2 --size 99999x99999
expect_exit2 --size 1280x720junk
expect_exit2 --replay /nonexistent/battle.rec
out=$(timeout 20 "$game" --headless --lang Klingon --frames 0 --scene NoSuchScene 2>&1 </dev/null)
if ! printf '%s' "$out" | grep -q "warning: --lang: no language 'Klingon'; the languages are Afrikaans"; then
  echo "FAIL: --lang Klingon gave no warning naming the languages"; failed=1
fi
exit $failed
