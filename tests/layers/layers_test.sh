#!/usr/bin/env bash
# Every include of ours is written from the repository's top folder, and each
# folder includes only from itself and the layers below it. Linking alone
# cannot see this: every backend is linked into the one program, and a header
# needs no library. The layers, from the bottom:
#   suite/                      the parts every program shares; nothing of ours
#   frontend/raster/            images and text: no file, thread or system header
#   frontend/picture/           picture files, their decoders and the decoding thread
#   frontend/platform/          the seam to the machine and its backends
#   frontend/display/           the services, over the seam (no backend)
#   frontend/viewer/, report/   the program's stages, over the services
#   frontend/                   the main program and its program-wide state
#   pidigits/                   Ostravel (the suite's version constants alone)
#   results/conditions/         the conditions a measurement ran under, a leaf
#   results/record/             a measurement's record, over the conditions
#   results/history/, ostravel/ and results/: reading the records; never companions/
#   companions/                 the benchmark programs, which reach the record
#                               and the conditions through their public headers
#   tests/support/              what tests share
#   layers_test.sh REPOSITORY_DIR
set -u
repository=$1
failures=0

# folder: the include paths its files may name (a trailing / allows a folder)
allowed() {
  case $1 in
    suite) echo "suite/" ;;
    frontend/raster) echo "frontend/raster/" ;;
    frontend/picture) echo "frontend/picture/ frontend/raster/" ;;
    frontend/platform) echo "frontend/platform/ frontend/raster/" ;;
    frontend/display)
      echo "frontend/display/ frontend/picture/ frontend/raster/ frontend/platform/platform.h" \
        "frontend/platform/clock.h frontend/platform/input_queues.h" ;;
    frontend/viewer | frontend/report)
      echo "$1/ frontend/display/ frontend/picture/ frontend/raster/ frontend/platform/platform.h" \
        "frontend/state.h frontend/view_rects.h" ;;
    frontend/assets) echo "frontend/assets/ frontend/raster/" ;;
    frontend) echo "frontend/ suite/" ;;
    pidigits) echo "pidigits/ suite/version.h" ;;
    results/conditions) echo "results/conditions/ suite/" ;;
    results/record) echo "results/record/ results/conditions/ suite/" ;;
    results/history) echo "results/history/ results/record/ results/conditions/ suite/" ;;
    results/ostravel) echo "results/ostravel/ results/record/ results/conditions/ suite/" ;;
    results) echo "results/ suite/" ;;
    companions/common) echo "companions/common/ suite/" ;;
    companions/bandwidth | companions/factorize)
      echo "$1/ companions/common/ suite/ results/record/record_append.h" \
        "results/conditions/conditions_sampler.h results/conditions/condition_flags.h" \
        "results/conditions/kernel_files.h" ;;
    tests/support) echo "tests/support/ frontend/raster/image.h suite/" ;;
  esac
}

layers="suite frontend/raster frontend/picture frontend/platform frontend/display frontend/viewer frontend/report frontend/assets
        frontend pidigits results/conditions results/record results/history results/ostravel results companions/common
        companions/bandwidth companions/factorize tests/support"

for layer in $layers; do
  # The folder's own files, not those of a deeper layer listed apart.
  files=()
  for file in "$repository/$layer"/*.h "$repository/$layer"/*.cpp "$repository/$layer"/*.c; do
    [ -f "$file" ] && files+=("$file")
  done
  [ ${#files[@]} -gt 0 ] || { echo "FAIL: $layer has no sources to check" >&2; failures=$((failures + 1)); continue; }
  while IFS=: read -r file line include; do
    ok=no
    for prefix in $(allowed "$layer"); do
      case $include in "$prefix"*) [ "${prefix%/}" != "$prefix" ] || [ "$include" = "$prefix" ] && ok=yes ;; esac
    done
    if [ $ok = no ]; then
      if [ -e "$repository/$include" ]; then
        echo "FAIL: ${file#"$repository"/}:$line includes \"$include\", which $layer/ may not reach" >&2
      else
        echo "FAIL: ${file#"$repository"/}:$line includes \"$include\", not written from the repository's top folder" >&2
      fi
      failures=$((failures + 1))
    fi
  done < <(grep -H -n -o '^#include "[^"]*"' "${files[@]}" | sed 's/#include "\(.*\)"$/\1/')
done

[ "$failures" = 0 ] && echo "every folder includes from the top folder, and only from itself and the layers below it"
exit "$failures"
