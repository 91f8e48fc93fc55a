#!/usr/bin/env bash
# Each layer of the front end includes only from itself and the layers below
# it: the raster core from nothing else, the platform from the raster core,
# the services from both but no backend, and the viewer and the report from
# the services and the raster core but never from a backend. Linking alone
# cannot see this, since every backend is linked into the one program.
#   layers_test.sh FRONTEND_DIR
set -u
frontend=$1
failures=0

# folder: the include paths its files may name (a trailing / allows a folder)
allowed() {
  case $1 in
    raster) echo "raster/" ;;
    platform) echo "platform/ raster/" ;;
    display) echo "display/ raster/ platform/platform.h platform/clock.h platform/input_queues.h" ;;
    viewer) echo "viewer/ display/ raster/ platform/platform.h state.h view_rects.h" ;;
    report) echo "report/ display/ raster/ platform/platform.h state.h view_rects.h" ;;
  esac
}

for layer in raster platform display viewer report; do
  files=("$frontend/$layer"/*.h "$frontend/$layer"/*.cpp)
  while IFS=: read -r file line include; do
    # Written from the repository's top folder, the path names the same file.
    include=${include#frontend/}
    ok=no
    for prefix in $(allowed "$layer"); do
      case $include in "$prefix"*) [ "${prefix%/}" != "$prefix" ] || [ "$include" = "$prefix" ] && ok=yes ;; esac
    done
    if [ $ok = no ]; then
      echo "FAIL: ${file#"$frontend"/}:$line includes \"$include\", which the $layer layer may not reach" >&2
      failures=$((failures + 1))
    fi
  done < <(grep -n -o '^#include "[^"]*"' "${files[@]}" 2>/dev/null | sed 's/#include "\(.*\)"$/\1/')
done

[ "$failures" = 0 ] && echo "every layer includes only from itself and the layers below it"
exit "$failures"
