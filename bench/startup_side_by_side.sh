#!/usr/bin/env bash
# The program's start-up side by side: this tree's build and another (the
# code before a change), started in turn - new, old, new, old ... - on one
# private Xvfb without a window manager, each time in a fresh home whose
# settings name the full school's data file, which the start-up reads.
# tool_startup_probe (bench/tool_startup_probe.cpp) measures each start:
#   shown: from the start to the designer window on the screen;
#   ready: from the start to the end of the start-up (the program's event
#          loop answers the first ping after the window is shown).
# Prints the median and the range of each, for each build, and new over old
# taken run by run.
#
# Usage: bench/startup_side_by_side.sh NEW_BUILD OLD_BUILD [runs]
#   NEW_BUILD, OLD_BUILD: build folders configured with
#     -DCMAKE_BUILD_TYPE=Release, the program (src/tsubasa) built, and in
#     NEW_BUILD bench/tool_startup_probe;
#   runs: rounds (default 15).
# Needs Xvfb (scripts/setup.sh installs it).
set -euo pipefail
new=$(realpath "${1:?new build folder}")
old=$(realpath "${2:?old build folder}")
runs=${3:-15}
here=$(cd "$(dirname "$0")" && pwd)
data=$here/../tests/data
probe=$new/bench/tool_startup_probe
for file in "$probe" "$new/src/tsubasa" "$old/src/tsubasa"; do
  [ -x "$file" ] || { echo "not built: $file" >&2; exit 1; }
done
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display itself and says which when it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do grep -q '^[0-9]' "$work/display" 2>/dev/null && break; sleep 0.1; done
grep -q '^[0-9]' "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
export QT_QPA_PLATFORM=xcb
unset TSUBASA_DEBUG QT_LOGGING_RULES

# A school's settings and its data file; each start gets a fresh copy.
mkdir -p "$work/template"
cp "$data/data_full_school.meb" "$work/template/school.meb"
printf '[Window]\nLeft=20\nTop=20\n[Data]\n最新ファイル名=%s\n' "$work/home/school.meb" \
  | sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$work/template/tsubasa.ini"

# One start: "shown_ms ready_ms".
measure() { # BUILD
  rm -rf "$work/home"
  cp -r "$work/template" "$work/home"
  local line
  line=$(TSUBASA_HOME=$work/home "$probe" "$1/src/tsubasa" 2>"$work/err") || {
    cat "$work/err" >&2
    exit 1
  }
  sed 's/shown=\([0-9.]*\) ready=\([0-9.]*\)/\1 \2/' <<<"$line"
}

measure "$new" >/dev/null # fonts and files into the caches
measure "$old" >/dev/null
for ((i = 1; i <= runs; i++)); do
  echo "$(measure "$new") $(measure "$old")"
done >"$work/runs"

python3 - "$work/runs" <<'EOF'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
print(f"{len(rows)} rounds of start-up; median (min-max)")
def show(label, values, unit):
    d = 1 if unit else 3
    print(f"  {label:22} {statistics.median(values):8.{d}f} ({min(values):.{d}f}-{max(values):.{d}f}) {unit}")
for name, col in (("new", 0), ("old", 2)):
    show(name + " shown", [r[col] for r in rows], "ms")
    show(name + " ready", [r[col + 1] for r in rows], "ms")
show("new / old shown", [r[0] / r[2] for r in rows], "")
show("new / old ready", [r[1] / r[3] for r in rows], "")
EOF
