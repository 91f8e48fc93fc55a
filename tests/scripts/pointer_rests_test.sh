#!/usr/bin/env bash
# pointer-rests against Quorvist's real window (freeglut takes its pointer
# events through the X input extension, which hides the core ones from other
# clients): it must wake on the move to its spot, not on another, and say when
# the window is gone or was never there.
#   pointer_rests_test.sh BUILD_DIR   (on an X display of its own)
set -u
build=$1
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/../.." && pwd)
. "$repository/scripts/poll.sh"
. "$repository/scripts/window.sh"
pointer_rests=$build/scripts-bin/pointer-rests
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

scratch=$(mktemp -d)
quorvist=
waiter=
cleanup() {
  [ -n "$waiter" ] && kill "$waiter" 2>/dev/null
  [ -n "$quorvist" ] && kill "$quorvist" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

"$repository/tests/support/with-stand-ins" "$scratch" "$build/bin/Quorvist" "$build/bin/backdrop-1.png" &
quorvist=$!
# The window grows and moves as it opens, which moves the pointer within it:
# only the grown window holds still.
window=
find_window() { grown_window 'Pervatino: ' && window=$window_id; }
wait_for 60 find_window || { echo "FAIL: Quorvist's window never grew" >&2; exit 1; }
xdotool mousemove --window "$window" 5 5

# ended PID: the waiter has ended (its status goes to waited).
waited=
ended() { ! kill -0 "$1" 2>/dev/null && { wait "$1"; waited=$?; true; }; }

"$pointer_rests" "$window" 40 30 &
waiter=$!
# A move elsewhere must not end the wait; the move after it is seen in order.
xdotool mousemove --window "$window" 40 31 mousemove --window "$window" 10 10
kill -0 "$waiter" 2>/dev/null || fail "pointer-rests ended on a move to (40, 31) or (10, 10), not its spot"
xdotool mousemove --window "$window" 40 30
if wait_for 10 ended "$waiter"; then
  [ "$waited" = 0 ] || fail "pointer-rests exited $waited when the pointer reached its spot, not 0"
else
  fail "pointer-rests still waits after the pointer reached (40, 30)"
fi
waiter=

timeout 10 "$pointer_rests" "$window" 40 30 || fail "pointer-rests waits although the pointer already stands at its spot"

"$pointer_rests" "$window" 41 31 &
waiter=$!
xdotool key --window "$window" q
if wait_for 20 ended "$waiter"; then
  [ "$waited" = 1 ] || fail "pointer-rests exited $waited when the window closed, not 1"
else
  fail "pointer-rests still waits after the window closed"
fi
waiter=
wait_for 20 ended "$quorvist" || fail "Quorvist still runs after q"
quorvist=

message=$("$pointer_rests" "$window" 1 1 2>&1)
status=$?
[ "$status" = 2 ] && [[ $message == *"no window $window"* ]] ||
  fail "for a window that is gone pointer-rests said \"$message\" (status $status), not \"no window $window\" and 2"
for arguments in "" "$window 1" "0x 1 1" "$window one 1"; do
  # shellcheck disable=SC2086  # the words are the arguments
  message=$("$pointer_rests" $arguments 2>&1)
  status=$?
  [ "$status" = 2 ] && [[ $message == usage:* ]] ||
    fail "pointer-rests with arguments \"$arguments\" said \"$message\" (status $status), not its usage and 2"
done

[ "$failures" = 0 ] && echo "pointer-rests wakes only at its spot and tells a closed or missing window apart"
exit $((failures > 0))
