#!/usr/bin/env bash
# The Debian package, as a user meets it: its control fields and files, then
# its tree extracted into a read-only root and used by a normal user (nobody)
# on the X server of DISPLAY (started to accept any user): the viewer on a
# picture, and benchmark mode among the stand-in tools (tests/support), whose
# report must finish with the log in that user's own folder and nothing
# written into the installed tree.
#   package_test.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
support=$(cd "$(dirname "$0")/../support" && pwd)
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
. "$scripts/poll.sh"
. "$scripts/window.sh"
work=$(mktemp -d)
chmod 755 "$work"
quorvist_pid=
cleanup() {
  [ -n "$quorvist_pid" ] && kill "$quorvist_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >cpack.log 2>&1); then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
deb=$work/package/quorvist_${version}_amd64.deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $(basename "$deb"); the package folder holds: $(ls "$work/package")" >&2
  exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quorvist ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "architecture $(field Architecture)"
depends=$(field Depends)
for needed in sudo dmidecode fonts-dejavu-core libglut libGLEW libfreetype libx11 libturbojpeg libspng; do
  grep -qi "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
[ -n "$(field Description)" ] || fail "no description"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/quorvist ./usr/bin/ostravel ./usr/lib/quorvist/Quorvist ./usr/lib/quorvist/Ostravel \
  ./usr/lib/quorvist/Ruvalto.elf ./usr/lib/quorvist/Femsorid.elf ./usr/lib/quorvist/Glenwarp.elf \
  ./usr/lib/quorvist/backdrop-6.png ./usr/lib/quorvist/Grivatol-Regular-V01.02b.ttf \
  ./usr/share/applications/quorvist.desktop ./usr/share/icons/hicolor/48x48/apps/quorvist.png \
  ./usr/share/man/man1/quorvist.1.gz ./usr/share/man/man1/ostravel.1.gz \
  ./usr/share/doc/quorvist/copyright ./usr/share/doc/quorvist/changelog.gz \
  ./usr/share/metainfo/org.example.quorvist.metainfo.xml; do
  grep -qx "$path" <<<"$files" || fail "the package lacks $path"
done

# Debian's policy checks, with no overrides to quiet them.
grep -q '^./usr/share/lintian/' <<<"$files" && fail "the package carries lintian overrides"
if command -v lintian >/dev/null; then
  tags=$(lintian --no-cfg "$deb" 2>&1 | grep -E '^[EW]: ')
  [ -z "$tags" ] || fail "lintian reports: $tags"
else
  echo "lintian is not installed: the policy check is skipped"
fi

# The installed tree, read-only, and a home of the user's own.
root=$work/root
dpkg-deb -x "$deb" "$root"
chmod -R a-w "$root"
listing() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(listing)
home=$work/home
mkdir "$home"
chown nobody:nogroup "$home"
cp "$root/usr/lib/quorvist/backdrop-2.png" "$work/My Picture.png"
chmod 644 "$work/My Picture.png"

if [ "$(id -u)" != 0 ]; then
  echo "not root: the package's files are checked, running it as another user is skipped"
  [ "$failures" = 0 ] || exit "$failures"
  exit 77
fi

# The stand-in wrapper and tools where nobody can reach them.
cp -r "$support/with-stand-ins" "$support/stand-ins" "$work/"
# Runs the installed launcher as nobody among the stand-in tools, in the
# background, from the user's home. STAND_IN_SUDO=refuse makes the stand-in
# sudo turn the user away (tests/support/stand-ins/tools/sudo).
as_user() {
  (cd "$home" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i PATH="$PATH" DISPLAY="$DISPLAY" LANG=C.UTF-8 STAND_IN_SUDO="${STAND_IN_SUDO:-}" \
    "$work/with-stand-ins" "$home" "$root/usr/bin/quorvist" "$@" >"$work/out.txt" 2>"$work/err.txt") &
  quorvist_pid=$!
}
ended() { ! kill -0 "$quorvist_pid" 2>/dev/null; }
quit_and_wait() {
  xdotool windowfocus --sync "$window_id" key q
  if wait_for 30 ended; then
    wait "$quorvist_pid"
    status=$?
    quorvist_pid=
    [ "$status" = 0 ] || fail "$1: q ended Quorvist with status $status: $(cat "$work/err.txt")"
  else
    fail "$1: Quorvist did not end after q"
  fi
}

xdotool mousemove 0 0
# Quorvist itself knows JPEG pictures by ".jpg"; the launcher opens a ".jpeg" too.
convert "$work/My Picture.png" "$work/My Photo.jpeg"
chmod 644 "$work/My Photo.jpeg"
for picture in "$work/My Picture.png" "$work/My Photo.jpeg"; do
  STAND_IN_SUDO=refuse as_user "$picture"
  if wait_for 60 grown_window "Pervatino: Duvreko"; then
    quit_and_wait "viewer on ${picture##*/}"
  else
    fail "the viewer's window did not open on ${picture##*/}: $(cat "$work/err.txt")"
  fi
done
# The link that opens a .jpeg never stands in for a picture of the user's
# own: after "quorvist photo.jpeg" (red), "quorvist picture.jpg" in the same
# folder shows the user's picture (blue), not the photo again; nor does the
# link an older launcher left in the run folder.
convert -size 64x64 xc:'#FF0000' "$home/photo.jpeg"
convert -size 64x64 xc:'#0000FF' "$home/picture.jpg"
chmod 644 "$home/photo.jpeg" "$home/picture.jpg"
ln -sfn "$home/photo.jpeg" "$home/.local/state/quorvist/run/picture.jpg"
# shows COLOUR: the window's pixel at (10, 10), inside the picture, is
# mostly COLOUR (red or blue), as a JPEG brings it back.
shows() {
  import -window "$window_id" "png:$work/shot.png" 2>/dev/null || return 1
  local fx='p{10,10}.r > 0.8 && p{10,10}.b < 0.2'
  [ "$1" = blue ] && fx='p{10,10}.b > 0.8 && p{10,10}.r < 0.2'
  [ "$(convert "$work/shot.png" -format "%[fx:$fx]" info:)" = 1 ]
}
for shown in "photo.jpeg red" "picture.jpg blue"; do
  read -r name colour <<<"$shown"
  STAND_IN_SUDO=refuse as_user "$name"
  if wait_for 60 grown_window "Pervatino: Duvreko"; then
    wait_for 15 shows "$colour" || fail "quorvist $name in the user's folder does not show the $colour $name"
    quit_and_wait "viewer on $name"
  else
    fail "the viewer's window did not open on $name: $(cat "$work/err.txt")"
  fi
done

# A bare start takes the clipboard's picture, as Quorvist does, without sudo.
xclip -quiet -selection clipboard -i <<<"$work/My Picture.png" >/dev/null 2>&1 &
clipboard_pid=$!
STAND_IN_SUDO=refuse as_user
if wait_for 60 grown_window "Pervatino: Duvreko"; then
  quit_and_wait "viewer on the clipboard's picture"
else
  fail "the viewer's window did not open on the clipboard's picture: $(cat "$work/err.txt")"
fi
kill "$clipboard_pid"
wait "$clipboard_pid" 2>/dev/null

pointer_at_end() { "$scripts/report-finished" "$window_id"; }
as_user
if wait_for 60 grown_window "Pervatino: Quorvist" && wait_for 300 pointer_at_end; then
  run_dir=$home/.local/state/quorvist/run
  log=$run_dir/Quorvist.log
  [ "$(stat -c %U "$run_dir" 2>/dev/null)" = nobody ] || fail "the run folder is not the user's own"
  tail -n1 "$log" 2>/dev/null | grep -q '^Factorizations per second, [0-9]* threads\?\(, +-[0-9.]*%\|, no interval\)\?: [^ ]*' ||
    fail "the log holds no factorization result: $(tail -n2 "$log" 2>&1)"
  grep -q 'bandwidth [0-9,]* MB/s' "$run_dir/Femsorid.elf.log" 2>/dev/null ||
    fail "the bandwidth benchmark left no result: $(tail -n2 "$run_dir/Femsorid.elf.log" 2>&1)"
  quit_and_wait "benchmark mode"
else
  fail "benchmark mode did not finish its report: $(cat "$work/err.txt")"
fi

[ "$(listing)" = "$before" ] || fail "something was written into the installed tree"

[ "$failures" = 0 ] && echo "the package installs and runs as a normal user"
exit "$failures"
