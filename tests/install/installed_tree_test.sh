#!/usr/bin/env bash
# The suite installed into a scratch prefix, as `cmake --install` leaves it:
# the launchers answer --version, the quorvist launcher stops a mistyped
# picture name and a user sudo refuses before any window, the desktop entries
# validate, the man pages render without warnings, and the suite folder holds
# what Quorvist expects beside itself.
#   installed_tree_test.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
support=$(cd "$(dirname "$0")/../support" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home
mkdir "$home"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# The launchers run among the stand-in tools: quorvist starts Quorvist.
for launcher in quorvist ostravel quorvist-results; do
  out=$("$support/with-stand-ins" "$home" "$prefix/bin/$launcher" --version 2>&1)
  status=$?
  [ "$status" = 0 ] || fail "$launcher --version ended with status $status: $out"
  case "$out" in *"$version"*) ;; *) fail "$launcher --version does not show $version: $out" ;; esac
  out=$("$support/with-stand-ins" "$home" "$prefix/bin/$launcher" --help 2>/dev/null)
  [ $? = 0 ] && [ -n "$out" ] || fail "$launcher --help printed no usage"
done

# Mistakes the launcher catches before sudo and before any window: without a
# display, a Quorvist it started anyway would fail with a message of its own.
# As root the checks run as nobody, since sudo and file rights do not bind root.
as_plain_user() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
  else
    "$@"
  fi
}
user_home=$work/user-home
mkdir -p "$user_home" "$work/pictures/album.jpg"
# The stand-in wrapper and tools where nobody can reach them: a checkout may
# sit in a folder only its owner can enter.
cp -r "$support/with-stand-ins" "$support/stand-ins" "$work/"
[ "$(id -u)" = 0 ] && chown nobody:nogroup "$user_home"
cp "$prefix/lib/quorvist/backdrop-1.png" "$work/pictures/locked.png"
chmod 000 "$work/pictures/locked.png"
refused="quorvist: sudo refused, so the benchmark cannot run: it needs root or a user who may use sudo (pictures open without it: quorvist PICTURE)"
while IFS='|' read -r sudo_answer arguments expected; do
  # shellcheck disable=SC2086 # the arguments are words
  out=$(cd "$work/pictures" && as_plain_user env -u DISPLAY STAND_IN_SUDO="$sudo_answer" \
    "$work/with-stand-ins" "$user_home" "$prefix/bin/quorvist" $arguments 2>&1)
  status=$?
  [ "$status" = 1 ] || fail "quorvist $arguments ended with status $status, not 1: $out"
  [ "$(tail -n1 <<<"$out")" = "$expected" ] || fail "quorvist $arguments said: $out (expected: $expected)"
  [ ! -e "$user_home/.local/state/quorvist/run/Quorvist.log" ] || fail "quorvist $arguments started Quorvist"
done <<CASES
allow|nothere.png|quorvist: $work/pictures/nothere.png: no such picture
allow|Holiday 12.JPEG|quorvist: $work/pictures/Holiday 12.JPEG: no such picture
allow|/nowhere/cat.jpe|quorvist: /nowhere/cat.jpe: no such picture
allow|album.jpg|quorvist: $work/pictures/album.jpg is a folder, not a picture
allow|locked.png|quorvist: $work/pictures/locked.png cannot be read: no permission
refuse|--benchmark|$refused
refuse||$refused
refuse|photo.gif|$refused
CASES
out=$(cd "$work/pictures" && as_plain_user env -u DISPLAY STAND_IN_SUDO=refuse \
  "$work/with-stand-ins" "$user_home" "$prefix/bin/quorvist" --benchmark 2>&1)
grep -q 'dmidecode.*nice -n -20' <<<"$out" || fail "quorvist --benchmark does not say why it needs sudo: $out"

for entry in quorvist.desktop quorvist-benchmark.desktop; do
  file=$prefix/share/applications/$entry
  if [ ! -f "$file" ]; then
    fail "$entry is not installed"
    continue
  fi
  out=$(desktop-file-validate "$file" 2>&1) || fail "$entry does not validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate warns about $entry: $out"
done
grep -qx 'MimeType=image/png;image/jpeg;' "$prefix/share/applications/quorvist.desktop" ||
  fail "the viewer's entry does not open PNG and JPEG pictures"
grep -qx 'Exec=quorvist %f' "$prefix/share/applications/quorvist.desktop" ||
  fail "the viewer's entry does not pass the file"
grep -qx 'Terminal=true' "$prefix/share/applications/quorvist-benchmark.desktop" ||
  fail "the benchmark's entry gives sudo no terminal to ask in"

for page in quorvist ostravel quorvist-results; do
  file=$prefix/share/man/man1/$page.1.gz
  if [ ! -f "$file" ]; then
    fail "man page $page(1) is not installed"
    continue
  fi
  warnings=$(MANWIDTH=80 man --warnings=all -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page(1) renders with warnings: $warnings"
  text=$(MANWIDTH=80 man -l "$file" 2>/dev/null)
  case "$text" in *NAME*"$page"*SYNOPSIS*) ;; *) fail "man page $page(1) has no NAME and SYNOPSIS" ;; esac
done
MANWIDTH=80 man -l "$prefix/share/man/man1/quorvist.1.gz" 2>/dev/null | grep -q 'Glenwarp.elf \[SECONDS\]' ||
  fail "quorvist(1) does not describe the benchmark programs' arguments"

metainfo=$prefix/share/metainfo/org.example.quorvist.metainfo.xml
if [ ! -f "$metainfo" ]; then
  fail "the AppStream entry is not installed"
elif command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli refuses the AppStream entry: $out"
  for entry in quorvist.desktop quorvist-benchmark.desktop; do
    grep -q "<launchable type=\"desktop-id\">$entry</launchable>" "$metainfo" ||
      fail "the AppStream entry does not launch $entry"
  done
else
  echo "appstreamcli is not installed: the AppStream check is skipped"
fi
for file in copyright changelog.gz; do
  [ -f "$prefix/share/doc/quorvist/$file" ] || fail "share/doc/quorvist/$file is not installed"
done

suite=$prefix/lib/quorvist
for file in Quorvist Ostravel Ruvalto.elf Femsorid.elf Glenwarp.elf record-ostravel; do
  [ -x "$suite/$file" ] || fail "$file is not an installed program"
done
for n in 1 2 3 4 5 6; do
  [ -f "$suite/backdrop-$n.png" ] || fail "backdrop-$n.png is not installed"
done
[ -r "$suite/Grivatol-Regular-V01.02b.ttf" ] || fail "the report font is not readable where Quorvist looks"
for size in 16 24 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/quorvist.png" ] || fail "no ${size}x$size icon"
done

[ "$failures" = 0 ] && echo "the installed tree is complete"
exit "$failures"
