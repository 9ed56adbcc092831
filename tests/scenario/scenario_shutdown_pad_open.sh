#!/usr/bin/env bash
# A logout or `kill` while the name input pad is open: the teacher has typed
# a name into 1年2組 and the program gets SIGTERM. It saves the name where
# it was typed, changes no other line of the data file and ends.
#   scenario_shutdown_pad_open.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

data=$home/school.meb
cp "$testdata/data_full_school.meb" "$data"
write_settings "$data" </dev/null

start_x
start_program '^ツバサ \[school\.meb\]$'
open_pad
choose_tab 0 1
keys_to "$pad" A B C # typed into the first name of 1年2組, as the pad is typing
stamp=$(file_stamp "$data")
kill -TERM "$app_pid"
wait_program_end
check "SIGTERM writes the data file" stamp_differs "$data" "$stamp"
# Line 1 holds the term and date, line 2 grade 1's counts, line 4 its class 2.
typed_line() { iconv -f CP932 -t UTF-8 "$1" | sed -n 4p | cut -d, -f1; }
original=$(typed_line "$testdata/data_full_school.meb")
check "the typed name is in 1年2組's first slot" test "$(typed_line "$data")" = "${original}ABC"
check "no other line changed" same_file <(sed 4d "$testdata/data_full_school.meb") <(sed 4d "$data")
check "the layout is written" test -s "$home/NowFont.tsb"
check "no recovery is left" test ! -e "$home/recovery.meb"
finish
