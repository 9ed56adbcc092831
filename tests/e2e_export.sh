#!/usr/bin/env bash
# The real program exporting certificates to PDF without a window:
#   e2e_export.sh PATH/TO/tsubasa TESTDATA_DIR
source "$(dirname "$0")/e2e-common.sh"
# No display and no Qt platform chosen by the caller.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TSUBASA_HOME="$work/home" "$tsubasa" "$@"; }

mkdir -p "$work/home"
# One class per grade, two committee posts, two council posts; CP932, CR LF.
# Names with an ideographic space and kanji the CJK faces share a glyph with
# a radical (山 ⼭, 長 ⻑, 田 ⽥, 一 ⼀, 月 ⽉, 子 ⼦).
printf '%s\r\n' '１学期,21,4,10' '1,2' '山田　花子,生徒Ｂ,生徒Ｃ,' '1,2' '二年一郎,,,' '1,2' ',,,長谷川　一子' \
  '1,2' '生徒Ｄ,田中　月子,第３学年１組,第２学年４組' | iconv -f UTF-8 -t CP932 > "$work/school.meb"

# Every certificate of the file.
run --export-pdf "$work/all.pdf" --data "$work/school.meb" 2> "$work/err.txt"
check "export exits 0" test $? -eq 0
check "no message on success" test ! -s "$work/err.txt"
pages=$(pdfinfo "$work/all.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')
check "one page per filled slot (7), got '$pages'" test "$pages" = 7
# The PDF's title names the certificates and their data file, not the
# spooler's "printing" job name.
title=$(pdfinfo "$work/all.pdf" 2>/dev/null | sed -n 's/^Title:[[:space:]]*//p')
check "the title names the data file, got '$title'" test "$title" = '認証状 - school.meb'
# The text layer as extracted, not folded: what a search or a copy gets.
pdftotext -layout "$work/all.pdf" "$work/all.txt"
check "page texts hold the names" bash -c "grep -q '山田　花子' '$work/all.txt' && grep -q '長谷川　一子' '$work/all.txt' && grep -q '田中　月子' '$work/all.txt'"
check "grade-and-class lines" bash -c "grep -q 第１学年１組 '$work/all.txt' && grep -q 第３学年１組 '$work/all.txt'"
# The data file holds no era: a first start has the current one.
check "the date from the data file" bash -c "grep -q ' 21 年 4 月 10 日' '$work/all.txt'"
check "the term" bash -c "grep -q '１学期' '$work/all.txt'"
check "the school line" bash -c "grep -q '若葉市立若葉中学校長' '$work/all.txt'"
check "no radicals or em spaces in place of kanji and ideographic spaces" \
  perl -CSD -ne '$bad = 1 if /[\x{2E80}-\x{2FDF}\x{2003}]/; END { exit($bad ? 1 : 0) }' "$work/all.txt"
check "nothing but the PDF written (settings and layout only read)" test -z "$(ls -A "$work/home")"

first_page=$(pdftotext -f 1 -l 1 "$work/all.pdf" - | tr -d ' \n')
check "page 1 is grade 1's first student" bash -c "[[ '$first_page' == *山田　花子* && '$first_page' != *生徒Ｃ* ]]"

# Narrower selections, as the quick buttons choose.
run --export-pdf "$work/council.pdf" --data "$work/school.meb" --select council 2>/dev/null
check "council only: 2 pages" test "$(pdfinfo "$work/council.pdf" | awk '/^Pages:/ {print $2}')" = 2
run --export-pdf "$work/g3.pdf" --data "$work/school.meb" --select grade3 2>/dev/null
check "grade 3 only: 1 page" test "$(pdfinfo "$work/g3.pdf" | awk '/^Pages:/ {print $2}')" = 1

# A name too long for the page: the PDF is written, stderr names the page.
long_name=$(printf '山%.0s' $(seq 40))
printf '%s\r\n' '１学期,21,4,10' '1,2' "田中　一郎,${long_name},," '1,2' ',,,' '1,2' ',,,' '1,2' ',,,' \
  | iconv -f UTF-8 -t CP932 > "$work/long.meb"
run --export-pdf "$work/long.pdf" --data "$work/long.meb" 2> "$work/err.txt"
check "a long name: export exits 0" test $? -eq 0
check "a long name: both pages written" test "$(pdfinfo "$work/long.pdf" | awk '/^Pages:/ {print $2}')" = 2
check "a long name: stderr names page 2, its class and the name" \
  grep -q "2 ページ　第１学年１組　${long_name}（氏名）" "$work/err.txt"
check "a long name: page 1 fits" bash -c "! grep -q '1 ページ' '$work/err.txt'"

# Failures: one line on stderr and a non-zero exit.
expect_failure() { # description, expected text, args...
  local what=$1 expected=$2; shift 2
  run "$@" > /dev/null 2> "$work/err.txt"
  local rc=$?
  check "$what: non-zero exit" test $rc -ne 0
  check "$what: one line on stderr" test "$(wc -l < "$work/err.txt")" -eq 1
  check "$what: says '$expected'" grep -q -- "$expected" "$work/err.txt"
}
expect_failure "missing data file" "指定された( nothere.meb )がありません" --export-pdf "$work/x.pdf" --data "$work/nothere.meb"
printf '%s\r\n' '１学期,21,4,10' '1,2' | iconv -f UTF-8 -t CP932 > "$work/short.meb"
expect_failure "data file cut short" "short.meb" --export-pdf "$work/x.pdf" --data "$work/short.meb"
expect_failure "empty selection" "印刷する氏名データがありませんでした" --export-pdf "$work/x.pdf" --data "$work/school.meb" --select special
expect_failure "unwritable output" "x.pdf" --export-pdf "$work/no/such/folder/x.pdf" --data "$work/school.meb"
expect_failure "unknown selection" "unknown" --export-pdf "$work/x.pdf" --data "$work/school.meb" --select everyone
check "no PDF left by the failures" test ! -e "$work/x.pdf"

run --version > "$work/version.txt" 2>&1
check "--version" grep -q '^tsubasa ' "$work/version.txt"
run --help > "$work/help.txt" 2>&1
check "--help names the export option" grep -q -- '--export-pdf' "$work/help.txt"

finish
