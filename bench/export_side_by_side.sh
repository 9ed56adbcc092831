#!/usr/bin/env bash
# The full-school PDF export side by side: this tree's tool_export_run, the
# same tool of another build (the code before a change) and the bare
# QPdfWriter floor, run in turn - new, old, floor, new, old, floor ... - so
# that a machine whose speed drifts slows all three alike. Prints the median
# and the range of wall time and peak memory for each, and each one's wall
# time over the floor's, taken run by run.
#
# Usage: bench/export_side_by_side.sh NEW_BUILD OLD_BUILD [runs] [pages] [vertical]
#   NEW_BUILD, OLD_BUILD: build folders configured with
#     -DCMAKE_BUILD_TYPE=Release, tool_export_run and tool_pdf_floor built;
#   runs: rounds (default 7); pages: default 1815 (the full school);
#   vertical: export the portrait, all-vertical form instead (the floor
#     stays the horizontal one).
set -euo pipefail
new=${1:?new build folder}
old=${2:?old build folder}
runs=${3:-7}
pages=${4:-1815}
form=${5:-}
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: "wall_seconds peak_kb" of the command.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    cat "$work/err" >&2
    exit 1
  }
  cat "$work/time"
}

"$new/bench/tool_export_run" 1 "$work/warm.pdf" >/dev/null # writes the floor's pictures
for ((i = 1; i <= runs; i++)); do
  a=$(measure "$new/bench/tool_export_run" "$pages" "$work/new.pdf" $form)
  b=$(measure "$old/bench/tool_export_run" "$pages" "$work/old.pdf" $form)
  f=$(measure "$new/bench/tool_pdf_floor" "$pages" "$work/floor.pdf")
  echo "$a $b $f"
done >"$work/runs"

python3 - "$work/runs" "$pages" "$form" <<'EOF'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1])]
print(f"{len(rows)} rounds, {sys.argv[2]} pages {sys.argv[3] or 'horizontal'}; median (min-max)")
def show(label, values, unit, scale=1):
    v = [x * scale for x in values]
    print(f"  {label:28} {statistics.median(v):7.2f} ({min(v):.2f}-{max(v):.2f}) {unit}")
for name, col in (("new", 0), ("old", 2), ("floor", 4)):
    show(name + " wall", [r[col] for r in rows], "s")
    show(name + " peak", [r[col + 1] for r in rows], "MB", 1 / 1024)
show("new / floor wall", [r[0] / r[4] for r in rows], "")
show("old / floor wall", [r[2] / r[4] for r in rows], "")
show("new / old wall", [r[0] / r[2] for r in rows], "")
show("new - floor peak", [(r[1] - r[5]) for r in rows], "MB", 1 / 1024)
EOF
