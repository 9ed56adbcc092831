#!/usr/bin/env bash
# The real program exporting a portrait certificate with vertical items:
#   e2e_portrait.sh PATH/TO/tsubasa TESTDATA_DIR
source "$(dirname "$0")/e2e-common.sh"
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TSUBASA_HOME="$1" "$tsubasa" "${@:2}"; }

mkdir -p "$work/landscape" "$work/portrait"
printf '%s\r\n' '１学期,8,12,15' '1,2' '山田　花子,生徒Ｂ,,' '1,2' ',,,' '1,2' ',,,' '1,2' ',,,,' \
  | iconv -f UTF-8 -t CP932 > "$work/school.meb"
# Every item vertical, the certificate portrait, the date in kanji.
face='"ＭＳ 明朝"'
printf '%s\r\n' "300,60,20,-16777208,$face,x,x,x,x,V" "245,90,30,-16777208,$face,x,x,x,x,V" \
  "185,60,16,-16777208,$face,B,x,x,x,V" "80,110,14,-16777208,$face,x,x,x,x,V" \
  "40,150,20,-16777208,$face,B,x,x,x,V" "20,-165,16,-16777208,$face,x,x,x,x,V" \
  "125,12,16,-16777208,$face,x,x,x,x,V" "196,12,16,-16777208,$face,x,x,x,x,V" \
  "271,12,16,-16777208,$face,x,x,x,x,V" "330,260,14,-16777208,$face,x,x,x,x,V" '30,430' \
  'Numerals=Kanji' 'Orientation=Portrait' | iconv -f UTF-8 -t CP932 > "$work/portrait/NowFont.tsb"

page_size() { pdfinfo "$1" 2>/dev/null | awk '/^Page size:/ {print $3 "x" $5}'; }

run "$work/landscape" --export-pdf "$work/landscape.pdf" --data "$work/school.meb" 2> "$work/err1.txt"
check "landscape export exits 0" test $? -eq 0
check "a layout without the new lines is on landscape paper" test "$(page_size "$work/landscape.pdf")" = "842x595"

run "$work/portrait" --export-pdf "$work/portrait.pdf" --data "$work/school.meb" 2> "$work/err2.txt"
check "portrait export exits 0" test $? -eq 0
check "nothing to tell" test ! -s "$work/err2.txt"
check "a portrait layout is on portrait paper" test "$(page_size "$work/portrait.pdf")" = "595x842"
check "one page per name" bash -c "pdfinfo '$work/portrait.pdf' | grep -q '^Pages: *2$'"

# A name with a character no font has (a UTF-8 data file may hold any):
# the export goes on and says which certificate and which character.
{ printf '\xef\xbb\xbf'; printf '%s\r\n' '１学期,8,12,15' '1,2' $'山\u0378田,,,' '1,2' ',,,' '1,2' ',,,' '1,2' ',,,,'; } > "$work/odd.meb"
run "$work/portrait" --export-pdf "$work/odd.pdf" --data "$work/odd.meb" 2> "$work/err3.txt"
check "export with a missing character exits 0" test $? -eq 0
check "the missing character is told" grep -q 'どのフォントにもない文字' "$work/err3.txt"
check "the PDF is written all the same" test -s "$work/odd.pdf"
finish
