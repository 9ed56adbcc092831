#!/usr/bin/env bash
# 位置の調整 on a real print queue (cups-pdf): a teacher prints the class,
# opens プリンタ設定, enters a correction of 2.0 mm right and 1.5 mm up,
# prints the calibration sheet, confirms with OK and prints the class again.
# The ink of the second print lies 2.0 mm right and 1.5 mm higher on the
# sheet than that of the first (within 0.2 mm), the calibration sheet is one
# page naming the queue, a PDF saved meanwhile does not move, and the
# settings file keeps the correction under the queue's name.
# Skips when there is no cups-pdf queue (scripts/setup.sh makes one).
#   scenario_printer_offset.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

# ---- the queue and where cups-pdf writes its files
command -v lpstat >/dev/null || { echo "SKIP: CUPS is not installed (scripts/setup.sh installs it)"; exit $skip_code; }
find_pdf_queue || { echo "SKIP: no cups-pdf print queue that takes jobs (scripts/setup.sh adds one)"; exit $skip_code; }
export LPDEST=$queue # the program's first printer
echo "     queue $queue, its files in $spool"
for tool in pdftoppm pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $skip_code; }
done

# cups-pdf names a file after the job's title and writes over an older file
# of that name, so a print is told by a file newer than a mark taken before
# it, not by the number of files.
mark_print() { touch "$work/mark"; sleep 1; echo "$work/mark"; }
queue_idle() { [ -z "$(timeout 10 lpstat -o "$queue" 2>/dev/null)" ]; }
printed_since() { [ -n "$(find "$spool" -maxdepth 1 -name '*.pdf' -newer "$1" 2>/dev/null)" ] && queue_idle; } # MARK
# Waits for the next file of cups-pdf and copies it to NAME.pdf.
take_print() { # MARK NAME
  wait_until "cups-pdf to write $2" printed_since "$1"
  local newest
  newest=$(ls -t "$spool"/*.pdf | head -1)
  sleep 0.5 # the file is complete once the job has left the queue
  cp "$newest" "$work/$2.pdf" && rm -f "$newest"
}
# The ink of page 1 on the sheet in tenths of a millimetre from the sheet's
# top-left corner: "left top right bottom". cups-pdf keeps a landscape page
# as a portrait one turned a quarter counter-clockwise (the sheet's right
# edge at its top); such a page is turned back.
sheet_ink() { # PDF
  pdftoppm -r 254 -f 1 -l 1 -png -singlefile "$1" "$work/ink" 2>/dev/null
  convert "$work/ink.png" -fuzz 50% -format '%@ %w %h' info: 2>/dev/null \
    | awk -F'[x+ ]' '{ l = $3; t = $4; r = $3 + $1; b = $4 + $2; w = $5; h = $6
        if (w < h) print h - b, l, h - t, r; else print l, t, r, b }'
}

data=$home/school.meb
cp "$testdata/data_full_school.meb" "$data"
write_settings "$data" </dev/null
# A body short enough to stay on the sheet, so that no ink is cut at its edge.
utf8 "$home/tsubasa.ini" | tr -d '\r' | sed 's/^本文=.*/本文=□ に任命する/' | sjis "$home/tsubasa.ini.new"
mv "$home/tsubasa.ini.new" "$home/tsubasa.ini"

# The PDF of the first grade before any correction, from the command line.
export_grade_1() { # NAME
  TSUBASA_HOME=$home QT_QPA_PLATFORM=offscreen "$tsubasa" --export-pdf "$work/$1.pdf" --data "$data" --select grade1 \
    >>"$out/program.log" 2>&1 || fail "--export-pdf failed (see $out/program.log)"
}
export_grade_1 exported-before

start_x
start_program '^ツバサ \[school\.meb\]$'

# Places in the print selection dialog and in プリンタ設定 (as laid out
# under Xvfb with the project's fonts).
print_class_1_1() { # NAME: 1年1組 to the queue, the print dialog confirmed
  local before
  keys_to "$designer" alt+f p
  find_window selection '^印刷設定$'
  click_at "$selection" 24 74 # 1年 1組
  before=$(mark_print)
  click_at "$selection" 137 370 # 印刷
  find_window print_dialog '^印刷$'
  keys_to "$print_dialog" Return
  wait_until "the print selection to close" window_gone '^印刷設定$'
  take_print "$before" "$1"
}

print_class_1_1 plain

keys_to "$designer" alt+f p
find_window selection '^印刷設定$'
click_at "$selection" 46 370 # プリンタ設定
find_window setup '^プリンタ設定$'
keys_to "$setup" alt+r ctrl+a 2 period 0 Tab alt+d ctrl+a minus 1 period 5 Tab
before=$(mark_print)
keys_to "$setup" alt+c # 調整用の用紙を印刷
take_print "$before" sheet
keys_to "$setup" Return # OK
wait_until "プリンタ設定 to close" window_gone '^プリンタ設定$'
close_window "$selection"
wait_until "the print selection to close" window_gone '^印刷設定$'

print_class_1_1 moved

# PDF保存 of the same class: a file, not the printer.
keys_to "$designer" alt+f p
find_window selection '^印刷設定$'
click_at "$selection" 24 74
click_at "$selection" 137 404 # PDF保存...
find_window save_dialog 'PDF保存'
keys_to "$save_dialog" ctrl+a
xdotool type --delay 20 "$work/saved.pdf"
keys_to "$save_dialog" Return
find_window saved_message '^ツバサ$'
keys_to "$saved_message" Return
close_window "$selection"

close_window "$designer"
wait_program_end
export_grade_1 exported-after

read -r pl pt pr pb <<<"$(sheet_ink "$work/plain.pdf")"
read -r ml mt mr mb <<<"$(sheet_ink "$work/moved.pdf")"
read -r sl st sr sb <<<"$(sheet_ink "$work/saved.pdf")"
read -r el et er eb <<<"$(sheet_ink "$work/exported-before.pdf")"
read -r al at ar ab <<<"$(sheet_ink "$work/exported-after.pdf")"
echo "     ink of page 1 on the sheet (0.1 mm): plain $pl $pt $pr $pb, moved $ml $mt $mr $mb"
echo "     PDF保存 $sl $st $sr $sb, --export-pdf before $el $et $er $eb, after $al $at $ar $ab"
echo "     moved by (0.1 mm): right $((ml - pl)) / $((mr - pr)), down $((mt - pt)) / $((mb - pb))"
within() { [ "$1" -ge $(($2 - 2)) ] && [ "$1" -le $(($2 + 2)) ]; }
check "the print moved 2.0 mm right" eval 'within $((ml - pl)) 20 && within $((mr - pr)) 20'
check "and 1.5 mm up" eval 'within $((mt - pt)) -15 && within $((mb - pb)) -15'
same_ink() { # L T R B L T R B
  within $(($1 - $5)) 0 && within $(($2 - $6)) 0 && within $(($3 - $7)) 0 && within $(($4 - $8)) 0
}
check "PDF保存 is not moved" same_ink "$sl" "$st" "$sr" "$sb" "$el" "$et" "$er" "$eb"
check "nor is --export-pdf" same_ink "$al" "$at" "$ar" "$ab" "$el" "$et" "$er" "$eb"
check "the calibration sheet is one page" eval '[ "$(pdfinfo "$work/sheet.pdf" | sed -n "s/^Pages: *//p")" = 1 ]'
# Its rulers start at the sheet's corner, moved as the certificates are.
read -r cl ct cr cb <<<"$(sheet_ink "$work/sheet.pdf")"
echo "     ink of the calibration sheet (0.1 mm): $cl $ct $cr $cb"
check "its rulers start 2.0 mm from the left edge and at the top edge" eval 'within "$cl" 20 && within "$ct" 0'
check "the settings keep the correction under the queue's name" \
  eval 'utf8 "$home/tsubasa.ini" | tr -d "\r" | grep -qx "printer1=2.0,-1.5,$queue"'
cp "$work"/*.pdf "$out/" 2>/dev/null || true
finish
