#!/usr/bin/env bash
# Quorvist in a real window on a private X server (run under scripts/with-xvfb):
# a picture from the command line and from the clipboard, the title and size,
# the first view, arrow scrolling, the magnifier, quitting, a corrupt picture,
# and benchmark mode's window and picture without a picture path. Whatever
# mode a case expects, Quorvist starts among the stand-in tools, so a case
# that lands in benchmark mode by mistake changes nothing on the machine.
set -u
quorvist=$1
bin_dir=$(dirname "$quorvist")
support=$(cd "$(dirname "$0")/../support" && pwd)
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
. "$scripts/poll.sh"
. "$scripts/window.sh"
work=$(mktemp -d)
mkdir "$work/home"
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

# Starts Quorvist among the stand-in tools in a process group of its own; its
# arguments follow.
start() {
  setsid "$support/with-stand-ins" "$work/home" "$quorvist" "$@" 2>"$work/stderr" &
  program_group=$!
}

ended() { ! kill -0 "$program_group" 2>/dev/null; }

# Waits up to thirty seconds for the program to end and sets status to its exit
# status ("running" if it did not end).
finish() {
  status=running
  if wait_for 30 ended; then
    wait "$program_group"
    status=$?
    program_group=
  fi
}

shot() { import -window "$window_id" "png:$work/shot.png" 2>/dev/null; }
view_is_expected() { shot && [ "$(compare -metric AE "$work/shot.png" "$work/expected.png" null: 2>&1)" = "0" ]; }

# Waits until the window shows the picture's 1344 x 700 rectangle at +$1+$2.
shows_view() {
  convert "$work/picture.png" -crop "1344x700+$1+$2" +repage -depth 8 "$work/expected.png"
  wait_for 15 view_is_expected
}

pixel() { convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }

# Puts $1 on the clipboard through xclip, which keeps owning it, and waits
# until the clipboard reads back as that text.
clipboard_holds() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
own_clipboard() {
  printf '%s\n' "$1" | xclip -selection clipboard -quiet -i >/dev/null 2>&1 &
  clipboard_owner=$!
  wait_for 10 clipboard_holds "$1" || fail "xclip did not take the clipboard"
}
release_clipboard() {
  kill "$clipboard_owner" 2>/dev/null
  wait "$clipboard_owner" 2>/dev/null
  clipboard_owner=
}

convert -size 1600x1000 -seed 7 plasma:fractal -depth 8 "$work/picture.png"
mkdir -p "$work/my pictures"
cp "$work/picture.png" "$work/my pictures/cat.png"

# A picture on the command line.
start "$work/picture.png"
if ! wait_for 30 grown_window "Pervatino: Duvreko"; then
  fail "no 1344x700 viewer window"
else
  [ "$(xdotool getwindowname "$window_id")" = "$viewer_title" ] || fail "title: $(xdotool getwindowname "$window_id")"
  shows_view 0 0 || fail "the window does not show the picture's top-left"
  xdotool windowfocus --sync "$window_id"
  xdotool key Right Down
  shows_view 16 16 || fail "the arrows did not move the view by 16 pixels"
  # The magnifier: its ring passes 351 pixels left of the pointer, 2 above it.
  xdotool key z
  xdotool mousemove --window "$window_id" 600 300
  ring_shown() {
    shot || return 1
    ring=$(pixel 249 298)
    case "$ring" in *"(17,17,17)"* | "gray(17)") ;; *) return 1 ;; esac
  }
  wait_for 15 ring_shown || fail "no lens ring at (249, 298): $ring"
  xdotool key q
  finish
  [ "$status" = "0" ] || fail "q ended with status $status"
fi

# A file copied in a file manager reaches the clipboard as a URI.
own_clipboard "$(printf 'x-special/nautilus-clipboard\ncopy\nfile://%s/my%%20pictures/cat.png' "$work")"
start
if ! wait_for 30 grown_window "Pervatino: Duvreko"; then
  fail "the clipboard's picture did not open the viewer"
else
  shows_view 0 0 || fail "the clipboard's picture is not shown"
  xdotool windowfocus --sync "$window_id"
  xdotool key q
  finish
  [ "$status" = "0" ] || fail "q ended with status $status"
fi
release_clipboard

# A plain path on the clipboard.
own_clipboard "$work/picture.png"
start
if ! wait_for 30 grown_window "Pervatino: Duvreko"; then
  fail "the clipboard's path did not open the viewer"
else
  xdotool windowfocus --sync "$window_id"
  xdotool key Q
  finish
  [ "$status" = "0" ] || fail "Q ended with status $status"
fi
release_clipboard

# A relative path typed in the folder that holds the picture.
cd "$work/my pictures" || exit 1
start cat.png
cd "$work" || exit 1
if ! wait_for 30 grown_window "Pervatino: Duvreko"; then
  fail "a relative path from the start folder did not open the viewer"
else
  xdotool windowfocus --sync "$window_id"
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

# No picture: benchmark mode's window and picture, from a folder of its own
# with its pictures and font but without the benchmark programs.
#
# The clock's seconds pick the default picture and the rows the view starts
# at: 0 to 9 backdrop-1.png from row 320, then 338, 777, 467, 535 and 310.
backdrop_offsets=(320 338 777 467 535 310)
# Where the report never draws with the stand-in probe's rows: right of the
# machine rows, the empty row 14, and below row 18 (WxH+X+Y on the window).
report_free_regions=(244x530+1100+0 1344x32+0+498 1344x24+0+676)
# Whether the window's report-free pixels equal default picture $1's at its offset.
shows_backdrop() {
  local offset=${backdrop_offsets[$(($1 - 1))]} region size x y
  for region in "${report_free_regions[@]}"; do
    size=${region%%+*}
    x=${region#*+}
    y=${x#*+}
    x=${x%%+*}
    [ "$(compare -metric AE "$work/shot.png[$region]" "$bin_dir/backdrop-$1.png[$size+$x+$((y + offset))]" null: 2>&1)" = 0 ] ||
      return 1
  done
}
# Whether the window shows one of the pictures the clock can have picked
# since $started; that one goes to picked.
picked=
shows_picked_backdrop() {
  shot || return 1
  local t n tried=" "
  for ((t = started; t <= $(date +%s) && t < started + 60; t++)); do
    n=$(((t % 60) / 10 + 1))
    case "$tried" in *" $n "*) continue ;; esac
    tried="$tried$n "
    shows_backdrop "$n" && picked=$n && return 0
  done
  return 1
}
mkdir -p "$work/program"
cp "$quorvist" "$bin_dir"/backdrop-*.png "$bin_dir/Grivatol-Regular-V01.02b.ttf" "$work/program/"
started=$(date +%s)
quorvist="$work/program/Quorvist" start
if ! wait_for 30 grown_window "Pervatino: Quorvist"; then
  fail "no 1344x700 benchmark-mode window"
else
  [ "$(xdotool getwindowname "$window_id")" = "$benchmark_title" ] || fail "title: $(xdotool getwindowname "$window_id")"
  # The window stays black until the picture is copied after the last growth step.
  wait_for 30 shows_picked_backdrop ||
    fail "benchmark mode does not show the default picture the clock picked at its offset"
fi
kill -- "-$program_group" 2>/dev/null
wait "$program_group" 2>/dev/null
program_group=

[ "$failures" = "0" ] && echo "all window checks passed (benchmark mode showed backdrop-$picked.png)"
exit "$failures"
