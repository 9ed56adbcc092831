#!/usr/bin/env bash
# Printing from a script: tsubasa --print through a real print queue
# (cups-pdf), without a display. The pages are those --export-pdf writes for
# the same selection, on the paper asked for; the printer's 位置の調整 moves
# them (2.0 mm right, 1.5 mm up, within 0.2 mm); --pages prints a part; the
# default printer is used when none is named; an unknown or a stopped
# printer is refused with its name and nothing is printed.
# Skips (77) when there is no cups-pdf queue (scripts/setup.sh makes one).
#   e2e_print.sh PATH/TO/tsubasa TESTDATA_DIR
source "$(dirname "$0")/e2e-common.sh"
testdata=$2
skip_code=77

command -v lpstat >/dev/null || { echo "SKIP: CUPS is not installed (scripts/setup.sh installs it)"; exit $skip_code; }
source "$(dirname "$0")/pdf-queue.sh"
if ! find_pdf_queue; then
  [ -n "$queue" ] || { echo "SKIP: no cups-pdf print queue (scripts/setup.sh adds one)"; exit $skip_code; }
  echo "SKIP: the cups-pdf queue $queue does not accept jobs"
  exit $skip_code
fi
for tool in pdfinfo pdftotext pdftoppm convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $skip_code; }
done
echo "     queue $queue, its files in $spool"

stopped=TsubasaStoppedTest$$
cleanup_queue() { timeout 30 lpadmin -x "$stopped" >/dev/null 2>&1 || true; }
trap 'cleanup_queue; rm -rf "$work"' EXIT

export LC_ALL=C.UTF-8
mkdir -p "$work/home"
cp "$testdata/data_full_school.meb" "$work/school.meb"
# No display, and the queue as the system's default printer.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TSUBASA_HOME="$work/home" LPDEST="$queue" "$tsubasa" "$@"; }

queue_idle() { [ -z "$(timeout 10 lpstat -o "$queue" 2>/dev/null)" ]; }
# cups-pdf names a file after the job's title, so a job may write over an
# older file of the same name: a print is told by a file newer than a mark.
mark_print() { touch "$work/mark"; sleep 1; }
written_since_mark() { [ -n "$(find "$spool" -maxdepth 1 -name '*.pdf' -newer "$work/mark" 2>/dev/null)" ] && queue_idle; }
# Waits (up to 90 s) for the file of the print started after mark_print and
# moves it to NAME.pdf.
take_print() { # NAME
  local deadline=$((SECONDS + 90)) newest
  until written_since_mark; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "FAIL - no file from cups-pdf for $1"; failures=$((failures + 1)); return 1; }
    sleep 0.2
  done
  sleep 0.5 # the file is complete once the job has left the queue
  newest=$(ls -t "$spool"/*.pdf | head -1)
  mv "$newest" "$work/$1.pdf"
}
pages() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }
# The sheet's size in points, the shorter side first.
sheet() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' \
  | awk '{ w = int($1 + 0.5); h = int($2 + 0.5); if (w > h) { t = w; w = h; h = t } print w "x" h }'; }
# The ink of a page on the sheet in tenths of a millimetre from its top-left
# corner, "left top right bottom"; a landscape page that cups-pdf keeps
# turned a quarter is turned back.
sheet_ink() { # PDF PAGE
  pdftoppm -r 254 -f "$2" -l "$2" -png -singlefile "$1" "$work/ink" 2>/dev/null
  convert "$work/ink.png" -fuzz 50% -format '%@ %w %h' info: 2>/dev/null \
    | awk -F'[x+ ]' '{ l = $3; t = $4; r = $3 + $1; b = $4 + $2; w = $5; h = $6
        if (w < h) print h - b, l, h - t, r; else print l, t, r, b }'
}
# The print chain (Ghostscript in cups-pdf) keeps no text to compare: pages
# are compared as pictures.
page_picture() { # PDF PAGE OUT.png
  pdftoppm -r 40 -f "$2" -l "$2" -png -singlefile "$1" "${3%.png}" 2>/dev/null
}
same_page() { # PDF PAGE PDF PAGE
  page_picture "$1" "$2" "$work/a.png" && page_picture "$3" "$4" "$work/b.png" \
    && [ "$(compare -metric AE -fuzz 5% "$work/a.png" "$work/b.png" null: 2>&1)" = 0 ]
}

# ---- the printers that can be named
run --list-printers > "$work/list.txt" 2> "$work/err.txt"
check "--list-printers exits 0" test $? -eq 0
check "--list-printers names the queue" grep -q "^$queue	" "$work/list.txt"

# ---- the first grade on A3, as the export writes it
run --export-pdf "$work/exported.pdf" --data "$work/school.meb" --select grade1 --paper A3 2>/dev/null
expected=$(pages "$work/exported.pdf")
echo "     --export-pdf --select grade1: $expected pages"
mark_print
run --print --printer "$queue" --data "$work/school.meb" --select grade1 --paper A3 2> "$work/err.txt"
check "--print exits 0" test $? -eq 0
check "--print says nothing on success" test ! -s "$work/err.txt"
take_print plain
check "the same pages as the export ($expected)" test "$(pages "$work/plain.pdf")" = "$expected"
check "on A3 paper (842x1191 pt), got $(sheet "$work/plain.pdf")" test "$(sheet "$work/plain.pdf")" = 842x1191
check "pages 1 and 2 are different certificates" eval '! same_page "$work/plain.pdf" 1 "$work/plain.pdf" 2'

# ---- a part of the pages
mark_print
run --print --printer "$queue" --data "$work/school.meb" --select grade1 --paper A3 --pages 2-3 2> "$work/err.txt"
check "--pages 2-3 exits 0" test $? -eq 0
take_print part
check "--pages 2-3 prints 2 pages" test "$(pages "$work/part.pdf")" = 2
check "its first is page 2 of the whole" same_page "$work/part.pdf" 1 "$work/plain.pdf" 2
check "its second is page 3 of the whole" same_page "$work/part.pdf" 2 "$work/plain.pdf" 3

# ---- 位置の調整 of the queue (the settings file is Shift-JIS)
printf '%s\r\n' '[位置の調整]' 'count=1' "printer1=2.0,-1.5,$queue" | iconv -f UTF-8 -t CP932 > "$work/home/tsubasa.ini"
mark_print
run --print --printer "$queue" --data "$work/school.meb" --select grade1 --paper A3 --pages 2 2> "$work/err.txt"
check "--pages 2 with a correction exits 0" test $? -eq 0
take_print moved
check "--pages 2 prints 1 page" test "$(pages "$work/moved.pdf")" = 1
read -r pl pt pr pb <<<"$(sheet_ink "$work/plain.pdf" 2)"
read -r ml mt mr mb <<<"$(sheet_ink "$work/moved.pdf" 1)"
echo "     ink of certificate 2 (0.1 mm): as drawn $pl $pt $pr $pb, corrected $ml $mt $mr $mb"
within() { [ "$1" -ge $(($2 - 2)) ] && [ "$1" -le $(($2 + 2)) ]; }
check "the correction moves the page 2.0 mm right" eval 'within $((ml - pl)) 20 && within $((mr - pr)) 20'
check "and 1.5 mm up" eval 'within $((mt - pt)) -15 && within $((mb - pb)) -15'
check "the settings file is only read" eval '[ "$(ls "$work/home")" = tsubasa.ini ]'

# ---- the default printer
mark_print
run --print --data "$work/school.meb" --select council --pages 1 2> "$work/err.txt"
check "without --printer: the default printer, exit 0" test $? -eq 0
take_print default
check "without --printer: one page" test "$(pages "$work/default.pdf")" = 1

# ---- printers that cannot print
refused() { # DESCRIPTION PRINTER TEXT
  local rc
  mark_print
  run --print --printer "$2" --data "$work/school.meb" > /dev/null 2> "$work/err.txt"
  rc=$?
  check "$1: exit 1" test "$rc" -eq 1
  check "$1: one line" test "$(wc -l < "$work/err.txt")" -eq 1
  check "$1: names the printer ('$3')" grep -qF "$3" "$work/err.txt"
  sleep 1
  check "$1: nothing printed" eval '! written_since_mark'
}
refused "an unknown printer" "No Such Printer" 'printer "No Such Printer" is not known'
ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
# A new queue stays stopped until it is enabled.
if [ -n "$ppd" ] && timeout 30 lpadmin -p "$stopped" -v cups-pdf:/ -P "$ppd" >/dev/null 2>&1 \
   && timeout 10 cupsdisable "$stopped" >/dev/null 2>&1; then
  refused "a stopped printer" "$stopped" "printer \"$stopped\" is stopped"
  run --list-printers > "$work/list.txt" 2>/dev/null
  check "--list-printers shows it stopped" grep -q "^$stopped	stopped" "$work/list.txt"
else
  echo "     (no stopped queue could be added here: that case is not checked)"
fi

finish
