#!/usr/bin/env bash
# Time and peak memory of the PDF export against the bare QPdfWriter floor,
# at 720 and 1,815 pages. Usage: bench/export_vs_floor.sh [build folder]
# (default build-bench, configured with -DCMAKE_BUILD_TYPE=Release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target tool_export_run tool_pdf_floor >/dev/null
export QT_QPA_PLATFORM=offscreen
for n in 720 1815; do
  for tool in tool_export_run tool_pdf_floor; do
    /usr/bin/time -v "$build/bench/$tool" "$n" "/tmp/tsubasa_${tool}_$n.pdf" 2>/tmp/tsubasa_time.txt
    grep -E "Maximum resident|Elapsed" /tmp/tsubasa_time.txt | sed 's/^\s*/    /'
  done
done
