#!/usr/bin/env bash
# Quorvist in a real window on a private X server (run under tests/xvfb/with-xvfb):
# a picture from the command line and from the clipboard, the title and size,
# the first view, arrow scrolling, the magnifier, quitting, a corrupt picture,
# and benchmark mode's window and picture without a picture path.
set -u
quorvist=$1
bin_dir=$(dirname "$quorvist")
work=$(mktemp -d)
failures=0
program_group=
clipboard_owner=

cleanup() {
  [ -n "$program_group" ] && kill -- "-$program_group" 2>/dev/null
  [ -n "$clipboard_owner" ] && kill "$clipboard_owner" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

viewer_title="Pervatino: Duvreko/Tarquimela r.2; 'Q'-Quit; 'Z'..'M'-MagFactor; '0'..'9'-ScrollStep; {Space|LeftButton}+MouseMove=Arrows; MouseWheel-MagScopeSize"
benchmark_title="Pervatino: Quorvist r.2; 'Q'-Quit; 'Z'..'M'-MagFactor; '0'..'9'-ScrollStep; {Space|LeftButton}+MouseMove=Arrows; MouseWheel-MagScopeSize"

# Starts Quorvist in a process group of its own; its arguments follow.
start() {
  setsid "$quorvist" "$@" 2>"$work/stderr" &
  program_group=$!
}

# Waits up to thirty seconds for the program to end and sets status to its exit
# status ("running" if it did not end).
finish() {
  status=running
  for _ in $(seq 300); do
    if ! kill -0 "$program_group" 2>/dev/null; then
      wait "$program_group"
      status=$?
      program_group=
      return
    fi
    sleep 0.1
  done
}

# The id of the window whose title begins with $1, once it has grown to 1344 x 700.
window_of() {
  local id=
  for _ in $(seq 300); do
    id=$(xdotool search --name "^$1" 2>/dev/null | head -1)
    if [ -n "$id" ] && xdotool getwindowgeometry "$id" | grep -q 'Geometry: 1344x700'; then
      echo "$id"
      return
    fi
    sleep 0.1
  done
}

# Waits until a screenshot of window $1 equals the picture's 1344 x 700 rectangle at +$2+$3.
shows_view() {
  convert "$work/picture.png" -crop "1344x700+$2+$3" +repage -depth 8 "$work/expected.png"
  for _ in $(seq 150); do
    import -window "$1" "png:$work/shot.png" 2>/dev/null &&
      [ "$(compare -metric AE "$work/shot.png" "$work/expected.png" null: 2>&1)" = "0" ] && return 0
    sleep 0.1
  done
  return 1
}

pixel() { convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }

convert -size 1600x1000 -seed 7 plasma:fractal -depth 8 "$work/picture.png"
mkdir -p "$work/my pictures"
cp "$work/picture.png" "$work/my pictures/cat.png"

# A picture on the command line.
start "$work/picture.png"
wid=$(window_of "Pervatino: Duvreko")
if [ -z "$wid" ]; then
  fail "no 1344x700 viewer window"
else
  [ "$(xdotool getwindowname "$wid")" = "$viewer_title" ] || fail "title: $(xdotool getwindowname "$wid")"
  shows_view "$wid" 0 0 || fail "the window does not show the picture's top-left"
  xdotool windowfocus --sync "$wid"
  xdotool key Right Down
  shows_view "$wid" 16 16 || fail "the arrows did not move the view by 16 pixels"
  # The magnifier: its ring passes 351 pixels left of the pointer, 2 above it.
  xdotool key z
  xdotool mousemove --window "$wid" 600 300
  ring=
  for _ in $(seq 150); do
    import -window "$wid" "png:$work/shot.png" 2>/dev/null
    ring=$(pixel 249 298)
    case "$ring" in *"(17,17,17)"*|"gray(17)") break ;; esac
    sleep 0.1
  done
  case "$ring" in *"(17,17,17)"*|"gray(17)") ;; *) fail "no lens ring at (249, 298): $ring" ;; esac
  xdotool key q
  finish
  [ "$status" = "0" ] || fail "q ended with status $status"
fi

# A file copied in a file manager reaches the clipboard as a URI.
printf 'x-special/nautilus-clipboard\ncopy\nfile://%s/my%%20pictures/cat.png\n' "$work" |
  xclip -selection clipboard -quiet -i >/dev/null 2>&1 &
clipboard_owner=$!
sleep 0.3
start
wid=$(window_of "Pervatino: Duvreko")
if [ -z "$wid" ]; then
  fail "the clipboard's picture did not open the viewer"
else
  shows_view "$wid" 0 0 || fail "the clipboard's picture is not shown"
  xdotool windowfocus --sync "$wid"
  xdotool key q
  finish
  [ "$status" = "0" ] || fail "q ended with status $status"
fi
kill "$clipboard_owner" 2>/dev/null
wait "$clipboard_owner" 2>/dev/null
clipboard_owner=

# A plain path on the clipboard.
printf '%s\n' "$work/picture.png" | xclip -selection clipboard -quiet -i >/dev/null 2>&1 &
clipboard_owner=$!
sleep 0.3
start
wid=$(window_of "Pervatino: Duvreko")
if [ -z "$wid" ]; then
  fail "the clipboard's path did not open the viewer"
else
  xdotool windowfocus --sync "$wid"
  xdotool key Q
  finish
  [ "$status" = "0" ] || fail "Q ended with status $status"
fi
kill "$clipboard_owner" 2>/dev/null
wait "$clipboard_owner" 2>/dev/null
clipboard_owner=

# A relative path typed in the folder that holds the picture.
cd "$work/my pictures" || exit 1
start cat.png
cd "$work" || exit 1
wid=$(window_of "Pervatino: Duvreko")
if [ -z "$wid" ]; then
  fail "a relative path from the start folder did not open the viewer"
else
  xdotool windowfocus --sync "$wid"
  xdotool key q
  finish
  [ "$status" = "0" ] || fail "q ended with status $status"
fi

# A corrupt picture: one line naming it, status 1.
printf 'not a picture' >"$work/corrupt.png"
start "$work/corrupt.png"
finish
[ "$status" = "1" ] || fail "a corrupt picture ended with status $status"
grep -q "corrupt.png" "$work/stderr" || fail "no message names the corrupt picture: $(cat "$work/stderr")"
[ "$(wc -l <"$work/stderr")" = "1" ] || fail "the message is not one line: $(cat "$work/stderr")"

# No picture: benchmark mode's window and picture. The program runs from a
# folder of its own with its pictures and font but without the benchmark
# programs, and sudo and tee do nothing here, so the probe changes nothing.
mkdir -p "$work/program" "$work/shims"
cp "$quorvist" "$bin_dir"/backdrop-*.png "$bin_dir/Grivatol-Regular-V01.02b.ttf" "$work/program/"
printf '#!/bin/sh\nexit 0\n' >"$work/shims/sudo"
cp "$work/shims/sudo" "$work/shims/tee"
chmod +x "$work/shims/sudo" "$work/shims/tee"
quorvist="$work/program/Quorvist" PATH="$work/shims:$PATH" start
wid=$(window_of "Pervatino: Quorvist")
if [ -z "$wid" ]; then
  fail "no 1344x700 benchmark-mode window"
else
  [ "$(xdotool getwindowname "$wid")" = "$benchmark_title" ] || fail "title: $(xdotool getwindowname "$wid")"
  # The window stays black until the picture is copied after the last growth step.
  shown=no
  for _ in $(seq 150); do
    import -window "$wid" "png:$work/shot.png" 2>/dev/null
    mean=$(convert "$work/shot.png" -colorspace gray -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' && shown=yes && break
    sleep 0.1
  done
  [ "$shown" = "yes" ] || fail "benchmark mode shows no picture (mean $mean)"
fi
kill -- "-$program_group" 2>/dev/null
wait "$program_group" 2>/dev/null
program_group=

[ "$failures" = "0" ] && echo "all window checks passed"
exit "$failures"
