#!/usr/bin/env bash
# Fails when a C++ file of src/, tests/ or bench/ is not laid out as
# .clang-format says, naming each file and the lines clang-format would
# change. clang-format 14 (Debian 12's, installed by scripts/setup.sh) is the
# version the layout is written for: another version may lay out otherwise.
#   scripts/check-format.sh [ROOT]
# To mend: clang-format-14 -i FILE...
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
format=${CLANG_FORMAT:-}
if [ -z "$format" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
      format=$candidate
      break
    fi
  done
fi
if [ -z "$format" ]; then
  echo "check-format: no clang-format 14 found (scripts/setup.sh installs clang-format-14)" >&2
  exit 1
fi
files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(
  cd "$root" && find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "check-format: no C++ files under $root" >&2; exit 1; }
cd "$root"
if "$format" --dry-run --Werror --style=file "${files[@]}"; then
  echo "format: ${#files[@]} files as .clang-format lays them out"
else
  echo "format: the files above differ from .clang-format's layout; run $format -i on them" >&2
  exit 1
fi
