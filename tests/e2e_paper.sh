#!/usr/bin/env bash
# The real program exporting on the paper of the layout, or of --paper:
#   e2e_paper.sh PATH/TO/tsubasa TESTDATA_DIR
source "$(dirname "$0")/e2e-common.sh"
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TSUBASA_HOME="$1" "$tsubasa" "${@:2}"; }

mkdir -p "$work/a4" "$work/b4"
printf '%s\r\n' '１学期,8,12,15' '1,2' '山田　花子,,,' '1,2' ',,,' '1,2' ',,,' '1,2' ',,,,' \
  | iconv -f UTF-8 -t CP932 > "$work/school.meb"
# The built-in layout, on B4 paper.
face='"ＭＳ 明朝"'
printf '%s\r\n' "41,68,20,-16777208,$face,x,x,x,x" "159,101,30,-16777208,$face,x,x,x,x" \
  "56,168,20,-16777208,$face,B,x,x,x" "51,316,12,-16777208,$face,x,x,x,x" \
  "217,307,20,-16777208,$face,B,x,x,x" "6,12,16,-16777208,$face,x,x,x,x" \
  "125,12,16,-16777208,$face,x,x,x,x" "196,12,16,-16777208,$face,x,x,x,x" \
  "271,12,16,-16777208,$face,x,x,x,x" "368,72,14,-16777208,$face,x,x,x,x" '384,288' \
  'Paper=B4' | iconv -f UTF-8 -t CP932 > "$work/b4/NowFont.tsb"

page_size() { pdfinfo "$1" 2>/dev/null | awk '/^Page size:/ {printf "%.0fx%.0f\n", $3, $5}'; }
export_pdf() { # home, out, extra arguments...
  run "$1" --export-pdf "$2" --data "$work/school.meb" "${@:3}" 2> "$2.err"
}

export_pdf "$work/a4" "$work/default.pdf"
check "without a layout the paper is A4" test "$(page_size "$work/default.pdf")" = "842x595"
export_pdf "$work/b4" "$work/layout.pdf"
check "the layout's paper: B4 (JIS)" test "$(page_size "$work/layout.pdf")" = "1032x729"

# --paper overrides the layout, in any case.
while read -r paper size; do
  export_pdf "$work/b4" "$work/$paper.pdf" --paper "$paper"
  check "--paper $paper exits 0" test $? -eq 0
  check "--paper $paper is $size" test "$(page_size "$work/$paper.pdf")" = "$size"
done <<'CASES'
A4 842x595
b5 729x516
B4 1032x729
A3 1191x842
letter 792x612
CASES

for bad in A5 '' B5x; do
  export_pdf "$work/b4" "$work/bad.pdf" --paper "$bad"
  check "--paper '$bad' exits 2" test $? -eq 2
  check "--paper '$bad' says which sizes there are" grep -q 'A4, B5, B4, A3 or Letter' "$work/bad.pdf.err"
  check "--paper '$bad' writes no PDF" test ! -e "$work/bad.pdf"
done
finish
