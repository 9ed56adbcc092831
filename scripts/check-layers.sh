#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a folder above its own:
# each folder may include only itself and the folders below it.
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
status=0
while IFS= read -r file; do
  folder=${file#"$src"/}; folder=${folder%%/*}
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "$file: folder '$folder' is not in the layer list of scripts/check-layers.sh"
    status=1
    continue
  fi
  while IFS= read -r included; do
    other=$(rank "${included%%/*}")
    [ "$other" -lt 0 ] && continue # a header of Qt or the system, or of the same name outside src
    if [ "$other" -gt "$own" ]; then
      echo "$file: includes $included, a layer above $folder"
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\/[^"]*\)".*/\1/p' "$file")
done < <(find "$src" -mindepth 2 -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ "$status" -eq 0 ] && echo "layers: no include runs upward"
exit "$status"
