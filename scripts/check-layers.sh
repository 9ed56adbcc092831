#!/usr/bin/env bash
# Fails when a file under src/ breaks the folders' rules, naming the file:
# - each folder may include only itself and the folders below it;
# - the program's own headers are included in quotes from the src root
#   ("data/IniData.h"), never in angle brackets (<data/IniData.h>) and never
#   by a path with "../";
# - every source and header lives in a folder of the list below, none
#   directly in src/.
#   scripts/check-layers.sh [SRC_DIR]
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
# Lowest first; the same order as src/CMakeLists.txt links the libraries.
layers=(data graphics layout render document widgets print entry dialogs help designer app)
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
sources=(-type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.h.in' \))
status=0
while IFS= read -r file; do
  echo "$file: a source file directly in src/; it belongs in a layer folder"
  status=1
done < <(find "$src" -mindepth 1 -maxdepth 1 "${sources[@]}" | sort)
while IFS= read -r file; do
  folder=${file#"$src"/}; folder=${folder%%/*}
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "$file: folder '$folder' is not in the layer list of scripts/check-layers.sh"
    status=1
    continue
  fi
  # Each include line as the delimiter and the path: "\"data/X.h" or "<QString".
  while IFS= read -r line; do
    delimiter=${line:0:1}
    included=${line:1}
    case "$included" in
    ../* | */../* | ..)
      echo "$file: includes $included by a path with '../'; include it from the src root"
      status=1
      continue
      ;;
    esac
    other=-1
    [[ "$included" == */* ]] && other=$(rank "${included%%/*}")
    [ "$other" -lt 0 ] && continue # a header of Qt or the system, or of the same folder
    if [ "$delimiter" = "<" ]; then
      echo "$file: includes <$included>, one of the program's own headers, in angle brackets; use quotes"
      status=1
    fi
    if [ "$other" -gt "$own" ]; then
      echo "$file: includes $included, a layer above $folder"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\(["<]\)\([^">]*\)[">].*/\1\2/p' "$file")
done < <(find "$src" -mindepth 2 "${sources[@]}" | sort)
[ "$status" -eq 0 ] && echo "layers: no include runs upward, none of the program's headers in <> or by '../', no source directly in src/"
exit "$status"
