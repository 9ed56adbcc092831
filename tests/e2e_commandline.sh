#!/usr/bin/env bash
# The command line is read before any window system: a mistake in it is
# refused in one line followed by the usage, exit code 2, whether a display
# is there, is not there, or cannot be reached, and never with the window
# toolkit's abort (a core dump). Without a display only the window is
# refused, and says why.
#   e2e_commandline.sh PATH/TO/tsubasa TESTDATA_DIR
source "$(dirname "$0")/e2e-common.sh"
export LC_ALL=C.UTF-8
mkdir -p "$work/home"
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TSUBASA_HOME="$work/home" "$tsubasa" "$@"; }
# A display that is named but not there: nothing may try to reach it.
absent_display() { env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:987 TSUBASA_HOME="$work/home" "$tsubasa" "$@"; }

refused() { # DESCRIPTION FIRST_LINE ARGUMENT...
  local what=$1 line=$2 how rc; shift 2
  for how in no_display absent_display; do
    (ulimit -c 0; "$how" "$@") > "$work/out.txt" 2> "$work/err.txt"
    rc=$?
    check "$what ($how): exit 2, got $rc" test "$rc" -eq 2
    check "$what ($how): says '$line' first" test "$(head -1 "$work/err.txt")" = "$line"
    check "$what ($how): then the usage" grep -q '^Usage: tsubasa \[FILE.meb\]$' "$work/err.txt"
    check "$what ($how): nothing from the window toolkit" bash -c "! grep -qi 'qt\\.qpa\\|platform plugin\\|xcb' '$work/err.txt'"
    check "$what ($how): nothing on stdout" test ! -s "$work/out.txt"
  done
}
refused "an unknown option" "tsubasa: Unknown option 'bogus'." --bogus
refused "an unknown option beside a file" "tsubasa: Unknown option 'x'." -x "$2/data_example.meb"
refused "a missing value" "tsubasa: Missing value after '--data'." --print --data
refused "two files" "tsubasa: Only one data file can be opened at a time." a.meb b.meb

# Without a display the window is refused, with the reason; the commands
# that need none still run.
no_display > /dev/null 2> "$work/err.txt"
check "the window without a display: exit 1" test $? -eq 1
check "the window without a display: says so in one line" \
  bash -c "[ \"\$(wc -l < '$work/err.txt')\" = 1 ] && grep -q 'no display' '$work/err.txt'"
no_display --help > "$work/out.txt" 2>&1
check "--help without a display: exit 0, the usage" grep -q -- '--list-printers' "$work/out.txt"
absent_display --version > "$work/out.txt" 2>&1
check "--version with an absent display" grep -qx 'tsubasa [0-9][0-9.]*' "$work/out.txt"
no_display --list-printers > /dev/null 2>&1
check "--list-printers without a display: exit 0" test $? -eq 0
no_display --export-pdf "$work/out.pdf" --data "$2/data_example.meb" 2> "$work/err.txt"
check "--export-pdf without a display still works" test -s "$work/out.pdf"
check "--export-pdf of names that fit warns of nothing" bash -c "! grep -q 'はみ出' '$work/err.txt'"

# A name too long for the page: the PDF is written all the same, and the
# run says which certificate is cut.
long=$(printf '長%.0s' $(seq 40))
iconv -f SHIFT_JIS -t UTF-8 "$2/data_example.meb" | sed "s/生徒Ｇ/$long/" | iconv -f UTF-8 -t SHIFT_JIS > "$work/long.meb"
no_display --export-pdf "$work/long.pdf" --data "$work/long.meb" 2> "$work/err.txt"
check "--export-pdf of a name cut: exit 0" test $? -eq 0
check "--export-pdf of a name cut: the PDF is written" test -s "$work/long.pdf"
check "--export-pdf of a name cut: says it is cut" grep -q 'はみ出します' "$work/err.txt"
check "--export-pdf of a name cut: names that certificate" grep -q "$long" "$work/err.txt"
check "--export-pdf of a name cut: and no other" bash -c "! grep -q '生徒Ｆ' '$work/err.txt'"
finish
