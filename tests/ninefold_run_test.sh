#!/bin/sh
# "./ninefold run" without a program, or with a name that is none, starts nothing and says what it
# lists: the suite's programs, each of them (built or not).
#   ninefold_run_test.sh <path of ninefold> <the suite's programs...>
set -eu
ninefold=${1:?usage: ninefold_run_test.sh <ninefold> <programs...>}
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
for name in "" nosuch; do
  status=0
  # shellcheck disable=SC2086
  err=$("$ninefold" run $name 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 2 ] || fail "\"run $name\" ended with $status"
  listed=$(printf '%s\n' "$err" | sed -n "s/^ninefold: the suite's programs: //p")
  [ "$listed" = "$*" ] || fail "\"run $name\" lists \"$listed\", the suite has \"$*\": $err"
  printf '%s\n' "$err" | grep -q "usage: ./ninefold run <program>" || fail "\"run $name\" gives no usage: $err"
  if [ -n "$name" ]; then
    printf '%s\n' "$err" | grep -q "unknown program: $name" || fail "\"run $name\" does not name it: $err"
  fi
done
echo "ok"
