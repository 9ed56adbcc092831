#!/usr/bin/env bash
# Text still being typed when the teacher switches away stays in the cell it
# was typed in: a name is typed on in 1年1組 and, without Enter, the 2組 tab
# is clicked; typed on in 2組 and the 2年 button clicked; typed on in 2年1組
# and 閉じる clicked; and once more in 1年1組, closed with the window's close
# box. After 上書き保存 the data file holds each addition in its own class,
# and no other byte has changed.
#   scenario_pad_switch_while_typing.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

data=$home/school.meb
cp "$testdata/data_full_school.meb" "$data"
write_settings "$data" </dev/null

start_x
start_program '^ツバサ \[school\.meb\]$'

# Without a roster the pad is typing: the editor is open on the first name
# of the class shown; End puts the caret after the name.
open_pad
keys_to "$pad" End A B C
choose_tab 0 1
keys_to "$pad" End D E
choose_group 1
keys_to "$pad" End F G
close_pad
open_pad
keys_to "$pad" End H
close_window "$pad"
wait_until "the pad to close" window_gone '^氏名入力パッド$'

stamp=$(file_stamp "$data")
keys_to "$designer" alt+f s # ファイル → 上書き保存
wait_written "$data" "$stamp"

# Line 3 is 1年1組, line 4 1年2組, line 8 2年1組; each starts with its first
# post's first student.
expected=$out/expected.meb
iconv -f CP932 -t UTF-8 "$testdata/data_full_school.meb" \
  | sed -e '3s/^\([^,]*\),/\1ABCH,/' -e '4s/^\([^,]*\),/\1DE,/' -e '8s/^\([^,]*\),/\1FG,/' \
  | iconv -f UTF-8 -t CP932 >"$expected"
check "each typed addition is in the class it was typed in, and nothing else changed" same_file "$expected" "$data"

close_window "$designer"
wait_program_end
check "closing the program keeps them" same_file "$expected" "$data"
finish
