#!/usr/bin/env bash
# A whole school at once: a teacher opens 印刷, presses 全て選択, looks at the
# プレビュー, saves the school with PDF保存... and prints it to the queue.
# The preview opens, the PDF holds every certificate with the text the
# command line's export writes, the queue gets every page, and the data
# file is as it was (looking and printing change nothing).
# The print to the queue is skipped when there is no cups-pdf queue.
#   scenario_school_print.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1
for tool in pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $skip_code; }
done
if find_pdf_queue; then
  export LPDEST=$queue
else
  queue=""
  echo "     no cups-pdf queue: the print to the queue is left out"
fi
pages_of() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }

data=$home/school.meb
cp "$testdata/data_full_school.meb" "$data"
write_settings "$data" </dev/null
# What the command line writes for every certificate of the school.
TSUBASA_HOME=$home QT_QPA_PLATFORM=offscreen "$tsubasa" --export-pdf "$work/exported.pdf" --data "$data" \
  --select all >>"$out/program.log" 2>&1 || fail "--export-pdf failed (see $out/program.log)"
school_pages=$(pages_of "$work/exported.pdf")
echo "     the school: $school_pages certificates"

start_x
start_program '^ツバサ \[school\.meb\]$'
keys_to "$designer" alt+f p
find_window selection '^印刷設定$'
click_at "$selection" 261 119 # 全て選択

# ---- プレビュー
click_at "$selection" 46 404
find_window preview '^印刷プレビュー$'
check "the preview opens" viewable "$preview"
keys_to "$preview" Escape
wait_until "the preview to close" window_gone '^印刷プレビュー$'

# ---- PDF保存...
click_at "$selection" 137 404
find_window save_dialog 'PDF保存'
keys_to "$save_dialog" ctrl+a
xdotool type --delay 20 "$out/school.pdf"
keys_to "$save_dialog" Return
# The progress of a slow run has the program's title too: the message is
# the window of that title once the file is there.
wait_until "the PDF to be written" test -f "$out/school.pdf"
sleep 0.5
find_window saved_message '^ツバサ$'
keys_to "$saved_message" Return
wait_until "the saved message to close" window_gone '^ツバサ$'
check "PDF保存 writes every certificate" test "$(pages_of "$out/school.pdf")" = "$school_pages"
check "with the text the command line's export has" \
  eval 'diff <(pdftotext "$work/exported.pdf" -) <(pdftotext "$out/school.pdf" -) >/dev/null'

# ---- 印刷, to the queue
if [ -n "$queue" ]; then
  touch "$work/mark"
  sleep 1
  click_at "$selection" 137 370
  find_window print_dialog '^印刷$'
  keys_to "$print_dialog" Return
  wait_until "the print selection to close" window_gone '^印刷設定$'
  queue_idle() { [ -z "$(timeout 10 lpstat -o "$queue" 2>/dev/null)" ]; }
  printed() { [ -n "$(find "$spool" -maxdepth 1 -name '*.pdf' -newer "$work/mark" 2>/dev/null)" ] && queue_idle; }
  wait_until "cups-pdf to write the school" printed
  sleep 0.5
  newest=$(ls -t "$spool"/*.pdf | head -1)
  cp "$newest" "$out/printed.pdf" && rm -f "$newest"
  check "the queue gets every certificate" test "$(pages_of "$out/printed.pdf")" = "$school_pages"
else
  close_window "$selection"
  wait_until "the print selection to close" window_gone '^印刷設定$'
fi

close_window "$designer"
wait_program_end
check "the data file is as it was" same_file "$testdata/data_full_school.meb" "$data"
finish
