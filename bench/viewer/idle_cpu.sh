#!/usr/bin/env bash
# What an idle viewer costs. Quorvist shows a 1,344 x 700 picture on a private
# X server (Xvfb, so OpenGL runs in software as on remote desktops); the
# pointer rests inside the window and for a stretch of seconds nobody touches
# anything, once with the magnifier off and once with it on (key "m" for x8,
# wheel notches up to size 1300). The CPU time the process used in that
# stretch, from /proc/<pid>/stat, is printed as a share of one core, beside the
# X server's. Then "q" is typed and the time until the process has ended is
# the quit time. The 120 s after the last input are the loop's busy phase, so a
# stretch of up to 110 s lies wholly inside it.
#
#   idle_cpu.sh [--rounds N] [--seconds S] QUORVIST...
#
# Several builds are measured round by round, back to back, so that they see
# the same machine; the medians come last. Default: 3 rounds of 30 s.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${IDLE_CPU_ON_XVFB:-}" ]; then
  IDLE_CPU_ON_XVFB=1 exec "$here/../../scripts/with-xvfb" "$0" "$@"
fi

rounds=3
seconds=30
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: idle_cpu.sh [--rounds N] [--seconds S] QUORVIST..." >&2
  exit 2
fi
programs=()
for p in "$@"; do programs+=("$(realpath "$p")"); done

# with-xvfb started the server and then this script: the server is its child.
xserver=$(pgrep -P "$PPID" -x Xvfb || true)
ticks_per_second=$(getconf CLK_TCK)
scratch=$(mktemp -d)
quorvist=
cleanup() {
  [ -n "$quorvist" ] && kill "$quorvist" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# A picture-viewer run starts no tool, but a picture that failed to open would
# mean benchmark mode: these refuse instead of touching the machine.
mkdir "$scratch/tools"
for tool in sudo tee nice dmidecode lscpu; do
  printf '#!/bin/sh\necho "idle_cpu.sh: %s refused" >&2\nexit 1\n' "$tool" >"$scratch/tools/$tool"
  chmod +x "$scratch/tools/$tool"
done
export PATH="$scratch/tools:$PATH"

# Bright colours only: no pixel is the lens ring's 0x111111 or magenta.
picture=$scratch/idle-1344x700.png
convert -size 700x1344 gradient:'#ffb060-#60c0ff' -rotate 90 -fill '#f0f040' -draw 'circle 672,350 672,500' \
  "$picture"

now_ns() { date +%s%N; }

# utime + stime of a process, in clock ticks (the name in parentheses may hold blanks).
cpu_ticks() {
  [ -n "$1" ] || { echo 0; return; }
  sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

. "$here/../../scripts/poll.sh"
. "$here/../../scripts/window.sh"

find_window() { grown_window 'Pervatino: Duvreko' && window=$window_id; }

# The leftmost ring pixel on the lens's middle row: the wider the lens, the
# further left; about 22 for size 1300 with the pointer at (672, 350).
ring_left_edge() {
  import -window "$window" -crop 1344x1+0+348 +repage txt:- 2>/dev/null |
    awk -F'[,:]' '/#111111/ && !seen {print $1; seen = 1}'
}

# Sleeps through the stretch; prints the process's and the server's CPU as
# percent of one core.
measure() {
  local q0 x0 t0 q1 x1 t1
  q0=$(cpu_ticks "$quorvist"); x0=$(cpu_ticks "$xserver"); t0=$(now_ns)
  sleep "$seconds"
  q1=$(cpu_ticks "$quorvist"); x1=$(cpu_ticks "$xserver"); t1=$(now_ns)
  awk -v q="$((q1 - q0))" -v x="$((x1 - x0))" -v ns="$((t1 - t0))" -v hz="$ticks_per_second" \
    'BEGIN { s = ns / 1e9; printf "%.1f %.1f\n", 100 * q / hz / s, 100 * x / hz / s }'
}

results=$scratch/results
: >"$results"
for round in $(seq "$rounds"); do
  for index in "${!programs[@]}"; do
    program=${programs[$index]}
    xdotool mousemove 0 0
    # Among stand-ins, as tests start it: a picture that failed to reach the
    # command line would mean benchmark mode and its sudo.
    mkdir -p "$scratch/home"
    "$here/../../tests/support/with-stand-ins" "$scratch/home" "$program" "$picture" >"$scratch/quorvist.out" 2>&1 &
    quorvist=$!
    if ! wait_for --every 0.05 30 find_window; then
      echo "idle_cpu.sh: no 1344x700 window from $program" >&2
      cat "$scratch/quorvist.out" >&2
      exit 1
    fi
    xdotool mousemove --window "$window" 672 350
    sleep 2
    read -r off off_x < <(measure)

    xdotool windowfocus --sync "$window"
    xdotool key m
    # Some notches are taken by the loop where they change nothing, so more
    # than the six from 700 to 1300 are turned; the size stops at 1300.
    xdotool click --repeat 14 --delay 60 4
    sleep 2
    ring=$(ring_left_edge)
    read -r on on_x < <(measure)

    t0=$(now_ns)
    xdotool key q
    wait "$quorvist" || true
    t1=$(now_ns)
    quorvist=
    quit_ms=$(((t1 - t0) / 1000000))
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    printf '%s %s %s %s %s %s %s\n' "$index" "$off" "$on" "$quit_ms" "$off_x" "$on_x" "${ring:--}" >>"$results"
    printf 'round %d  %-50s  off %5s%%  on %5s%%  quit %4d ms  (X server: off %s%%, on %s%%; ring at x=%s; load %s)\n' \
      "$round" "$program" "$off" "$on" "$quit_ms" "$off_x" "$on_x" "${ring:--}" "$load"
  done
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
echo "median of $rounds rounds, $seconds s each, CPU as % of one core:"
for index in "${!programs[@]}"; do
  col() { awk -v i="$index" -v c="$1" '$1 == i {print $c}' "$results" | median; }
  printf '  %-50s  magnifier off %5s%%  on (x8, 1300) %5s%%  quit %4s ms  (X server: %s%%, %s%%)\n' \
    "${programs[$index]}" "$(col 2)" "$(col 3)" "$(col 4)" "$(col 5)" "$(col 6)"
done
