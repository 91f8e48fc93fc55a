#!/usr/bin/env bash
# The suite installed into a scratch prefix, as `cmake --install` leaves it:
# the launchers answer --version, the desktop entries validate, the man pages
# render without warnings, and the suite folder holds what Quorvist expects
# beside itself.
#   installed_tree_test.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
support=$(cd "$(dirname "$0")/../support" && pwd)
work=$(mktemp -d)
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
