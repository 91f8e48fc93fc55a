# Quorvist's window seen from outside, sourced by the scripts, the tests and
# the benchmarks that watch it (bash, with xdotool).

# grown_window TITLE_START: whether a window whose title begins with
# TITLE_START has grown to its full 1344 x 700; its id goes to window_id.
window_id=
grown_window() {
  window_id=$(xdotool search --name "^$1" 2>/dev/null | head -n1)
  [ -n "$window_id" ] && xdotool getwindowgeometry "$window_id" | grep -q 'Geometry: 1344x700'
}
