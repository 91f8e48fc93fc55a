#!/usr/bin/env bash
# Every folder of sources is a layer with a rule below: which of our folders
# its files may include (every path written from the repository's top folder)
# and which groups of system headers it may use. Linking alone cannot see
# this: every backend is linked into the one program, and a header needs no
# library. The folders are found, not listed: a folder of sources without a
# rule fails, and so does a rule whose folder has no sources.
#   layers_test.sh REPOSITORY_DIR
set -u
# Rules hold globs ("tests/*", "sys/*") that must stay words, never file names.
set -f
repository=${1%/}
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Groups of system headers; a header of none of them must be the C++ standard
# library's (a name without "." or "/") or the C library's below. "*" ends a
# prefix.
group_headers() {
  case $1 in
    os) echo "thread future mutex condition_variable shared_mutex csignal fstream filesystem unistd.h fcntl.h
              sys/* pthread.h spawn.h signal.h poll.h pwd.h grp.h dirent.h sched.h malloc.h" ;;
    windows) echo "windows.h" ;;
    window) echo "GL/* X11/*" ;;
    font) echo "ft2build.h freetype/*" ;;
    pictures) echo "stb/* turbojpeg.h jpeglib.h spng.h png.h zlib.h" ;;
    json) echo "nlohmann/*" ;;
    cairo) echo "cairo.h cairo/*" ;;
    simd) echo "immintrin.h emmintrin.h x86intrin.h cpuid.h" ;;
    openmp) echo "omp.h" ;;
    testing) echo "gtest/* gmock/* benchmark/*" ;;
  esac
}
groups="os windows window font pictures json cairo simd openmp testing"
c_library="stddef.h stdint.h stdio.h stdlib.h string.h inttypes.h limits.h time.h"

# The layers from the bottom up. A folder takes the first rule whose pattern
# matches it. "ours" lists include paths (a trailing / allows a folder, "*"
# anything of ours); "system" lists the header groups the folder may use.
#   folder pattern         | ours                                                     | system
rules='
suite                      | suite/                                                     | os
frontend/raster            | frontend/raster/                                           | font simd
frontend/picture           | frontend/picture/ frontend/raster/                         | pictures os
frontend/platform          | frontend/platform/ frontend/raster/                        | os window
frontend/display           | frontend/display/ frontend/picture/ frontend/raster/ frontend/platform/platform.h frontend/platform/clock.h frontend/platform/input_queues.h |
frontend/state             | frontend/state/ frontend/raster/image.h                    |
frontend/viewer            | frontend/viewer/ frontend/state/ frontend/display/ frontend/picture/ frontend/raster/ frontend/platform/platform.h frontend/platform/input_queues.h |
frontend/report            | frontend/report/ frontend/state/ frontend/display/ frontend/raster/ frontend/platform/platform.h | os
frontend/assets            | frontend/assets/ frontend/raster/                          | pictures
frontend                   | frontend/ suite/                                           |
pidigits                   | pidigits/ suite/version.h                                  | os simd windows
results/conditions         | results/conditions/ suite/                                 | os
results/record             | results/record/ results/conditions/ suite/                 | os json
results/chart              | results/chart/ suite/                                      | cairo
results/history            | results/history/ results/chart/ results/record/ results/conditions/ suite/ | os json
results/ostravel           | results/ostravel/ results/record/ results/conditions/ suite/ | os json
results                    | results/ suite/                                            | os
companions/common          | companions/common/ suite/ results/conditions/energy_counters.h |
companions/bandwidth       | companions/bandwidth/ companions/common/ suite/ results/record/record.h results/record/record_append.h results/conditions/conditions_sampler.h results/conditions/condition_flags.h results/conditions/kernel_files.h | os simd
companions/factorize       | companions/factorize/ companions/common/ suite/ results/record/record.h results/record/record_append.h results/conditions/conditions_sampler.h results/conditions/condition_flags.h results/conditions/kernel_files.h | os simd
packaging                  | packaging/                                                 | pictures
scripts                    |                                                            | window
tests/support              | tests/support/ frontend/raster/image.h suite/              | os window pictures testing
tests/*                    | *                                                          | '"$groups"'
bench/*                    | *                                                          | '"$groups"'
fuzz                       | *                                                          | '"$groups"'
'

# The table as three arrays; read strips the blanks around each field.
patterns=() rule_ours=() rule_system=()
while IFS='|' read -r pattern ours system; do
  read -r pattern <<<"$pattern"
  [ -n "$pattern" ] || continue
  read -r ours <<<"$ours"
  read -r system <<<"$system"
  patterns+=("$pattern") rule_ours+=("$ours") rule_system+=("$system")
done <<<"$rules"

# rule_for FOLDER: sets ours and system from the first rule matching FOLDER.
rule_for() {
  local i
  for i in "${!patterns[@]}"; do
    # shellcheck disable=SC2053  # the pattern is a glob on purpose
    if [[ $1 == ${patterns[i]} ]]; then
      ours=${rule_ours[i]} system=${rule_system[i]}
      return 0
    fi
  done
  return 1
}

# group_of HEADER: sets group to the group that holds HEADER, or "".
declare -A group_cache
group_of() {
  local name prefix
  if [ -n "${group_cache[$1]+set}" ]; then
    group=${group_cache[$1]}
    return
  fi
  group=
  for name in $groups; do
    for prefix in $(group_headers "$name"); do
      if [ "${prefix%\*}" != "$prefix" ]; then
        [[ $1 == "${prefix%\*}"* ]] && group=$name
      else
        [ "$1" = "$prefix" ] && group=$name
      fi
      [ -n "$group" ] && break 2
    done
  done
  group_cache[$1]=$group
}

may_include() {
  local prefix
  for prefix in $ours; do
    [ "$prefix" = "*" ] && return 0
    case $1 in "$prefix"*) [ "${prefix%/}" != "$prefix" ] || [ "$1" = "$prefix" ] && return 0 ;; esac
  done
  return 1
}

# Every folder that holds sources, outside the build folders and the fixtures.
folders=$(cd "$repository" && find . \( -name .git -o -name 'build*' -o -name fixtures -o -name regressions \) -prune \
  -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' \) -print |
  sed 's|^\./||; s|/[^/]*$||' | sort -u)

for folder in $folders; do
  if ! rule_for "$folder"; then
    fail "$folder/ holds sources but the layer table has no rule for it"
    continue
  fi
  files=()
  set +f
  for file in "$repository/$folder"/*.{h,hpp,c,cc,cpp}; do
    [ -f "$file" ] && files+=("$file")
  done
  set -f
  while IFS=: read -r file line include; do
    file=${file#"$repository"/}
    case $include in
      '"'*)
        include=${include#\"} include=${include%\"}
        may_include "$include" && [ -e "$repository/$include" ] && continue
        if [ ! -e "$repository/$include" ]; then
          fail "$file:$line includes \"$include\", not written from the repository's top folder"
        else
          fail "$file:$line includes \"$include\", which $folder/ may not reach"
        fi
        ;;
      '<'*)
        include=${include#<} include=${include%>}
        group_of "$include"
        if [ -n "$group" ]; then
          case " $system " in *" $group "*) continue ;; esac
          fail "$file:$line includes <$include>, a header of the group \"$group\", which $folder/ may not use"
        elif [[ $include == */* || $include == *.* ]] && [[ " $c_library " != *" $include "* ]]; then
          fail "$file:$line includes <$include>, a system header of no group: give it one in $0"
        fi
        ;;
    esac
  done < <(grep -H -n -o '^#include [<"][^>"]*[>"]' "${files[@]}" | sed 's/:#include /:/')
done

# A rule for a folder that is gone says something untrue about the tree.
for pattern in "${patterns[@]}"; do
  [[ $pattern == *'*'* ]] && continue
  grep -qx -- "$pattern" <<<"$folders" || fail "the layer table has a rule for $pattern/, which holds no sources"
done

[ "$failures" = 0 ] &&
  echo "every folder of sources has a rule, includes from the top folder, and only from the layers below it"
exit "$failures"
