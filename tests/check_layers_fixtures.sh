#!/usr/bin/env bash
# The layer check on small trees of its own: a clean tree passes, and each
# kind of bad file makes it fail with that file named.
#   tests/check_layers_fixtures.sh CHECK_SCRIPT
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree that keeps every rule: includes run downward or within the folder,
# Qt and system headers in angle brackets, a header of the same folder by its
# bare name.
clean_tree() {
  local root=$1
  mkdir -p "$root"/data "$root"/render "$root"/designer "$root"/help
  printf '#pragma once\n#include <QString>\n' >"$root/data/IniData.h"
  printf '#include "data/IniData.h"\n#include <vector>\n' >"$root/data/IniData.cpp"
  printf '#pragma once\n#include "data/IniData.h"\n' >"$root/render/Renderer.h"
  printf '#include "render/Renderer.h"\n#include "Renderer.h"\n  #  include "data/IniData.h"\n' >"$root/render/Renderer.cpp"
  printf '#include "designer/Window.h"\n#include "render/Renderer.h"\n#include <QWidget>\n' >"$root/designer/Window.cpp"
  printf '#pragma once\n' >"$root/designer/Window.h"
  printf '#pragma once\n#define ADDRESS "@ADDRESS@"\n' >"$root/help/MakerAddresses.h.in"
  printf 'add_library(x)\n' >"$root/CMakeLists.txt"
}

# expect_pass NAME ROOT / expect_fail NAME ROOT FILE
expect_pass() {
  local out
  if ! out=$(bash "$check" "$2" 2>&1); then
    echo "FAIL $1: the check failed on a clean tree:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}
expect_fail() {
  local out
  if out=$(bash "$check" "$2" 2>&1); then
    echo "FAIL $1: the check passed:"
    echo "$out"
    failures=$((failures + 1))
  elif ! grep -qF "$3" <<<"$out"; then
    echo "FAIL $1: the check failed without naming $3:"
    echo "$out"
    failures=$((failures + 1))
  elif [ "$(wc -l <<<"$out")" -ne 1 ]; then
    echo "FAIL $1: the check named more than the one bad file:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

clean_tree "$work/clean"
expect_pass "clean tree" "$work/clean"

# name | file (under the tree) | its text
cases=(
  "upward include|data/Codec.cpp|#include \"render/Renderer.h\""
  "own header in angle brackets|render/Page.cpp|#include <data/IniData.h>"
  "own header of the same layer in angle brackets|render/Page.h|#include <render/Renderer.h>"
  "path up a folder|designer/Canvas.cpp|#include \"../data/IniData.h\""
  "path up a folder in angle brackets|designer/Canvas.h|#include <../render/Renderer.h>"
  "path up a folder in the middle|designer/Menu.cpp|#include \"render/../data/IniData.h\""
  "source directly in src|Stray.cpp|int stray;"
  "header directly in src|Stray.h|#pragma once"
  "folder outside the layers|extra/Thing.cpp|#include \"data/IniData.h\""
)
n=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name file text <<<"$entry"
  n=$((n + 1))
  root="$work/case$n"
  clean_tree "$root"
  mkdir -p "$(dirname "$root/$file")"
  printf '%s\n' "$text" >"$root/$file"
  expect_fail "$name" "$root" "$root/$file"
done

[ "$failures" -eq 0 ] && echo "check-layers: every fixture as expected"
exit $((failures > 0))
