#!/usr/bin/env bash
# The real program ended by SIGTERM (logout, shutdown, `kill`) saves what it
# holds without asking:   e2e_shutdown.sh PATH/TO/tsubasa TESTDATA_DIR
source "$(dirname "$0")/e2e-common.sh"
start() { # starts the program in $work/home; waits until it has read its files
  QT_QPA_PLATFORM=offscreen TSUBASA_HOME="$work/home" "$tsubasa" > "$work/out.txt" 2>&1 &
  pid=$!
  sleep 3
}

mkdir -p "$work/home"
printf '%s\r\n' '１学期,21,4,10' '1,2' '山田　花子,生徒Ｂ,,' '1,2' ',,,' '1,2' ',,,' '1,2' ',,,' \
  | iconv -f UTF-8 -t CP932 > "$work/home/school.meb"
printf '%s\r\n' '[Data]' "最新ファイル名=$work/home/school.meb" | iconv -f UTF-8 -t CP932 > "$work/home/tsubasa.ini"

# The data file goes missing while the program runs: SIGTERM writes it again.
start
check "the program runs" kill -0 "$pid"
rm "$work/home/school.meb"
kill -TERM "$pid"
wait "$pid"
check "SIGTERM ends the program normally (exit 0)" test $? -eq 0
check "the data file is written" test -s "$work/home/school.meb"
check "with the names it held" bash -c "iconv -f CP932 -t UTF-8 '$work/home/school.meb' | grep -q '山田　花子'"
check "the layout is written" test -s "$work/home/NowFont.tsb"
check "the settings keep the data file" bash -c "iconv -f CP932 -t UTF-8 '$work/home/tsubasa.ini' | grep -q 'school.meb'"
check "no recovery left when everything was saved" test ! -e "$work/home/recovery.ini"

finish
