# Shared by the end-to-end scripts (sourced): the program under test, a work
# folder removed at exit, and check/finish for the results.
set -u
tsubasa=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi
}
finish() {
  echo "$failures failure(s)"
  test "$failures" -eq 0
}
