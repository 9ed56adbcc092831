#!/usr/bin/env bash
# 開く on a file that cannot be read changes nothing: a teacher types a name
# into the pad and saves with Ctrl+S, then opens a broken data file and a
# name typed wrong from the file dialog. Each is told; the designer still
# shows the file open before, and 上書き保存 writes the next name typed into
# that file, without asking for a name. The broken file is left as it was
# and no file is made under the wrong name.
#   scenario_failed_open.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

data=$home/school.meb
cp "$testdata/data_full_school.meb" "$data"
write_settings "$data" </dev/null
# Its first line holds no year.
printf '２学期,二十一,4,10\n3,5\n' | sjis "$home/broken.meb"
cp "$home/broken.meb" "$work/broken-before.meb"

title() { xdotool getwindowname "$designer" 2>/dev/null; }
title_is() { [ "$(title)" = "$1" ]; }
# Line 1 holds the term and date, line 2 grade 1's counts, line 4 its class 2.
typed_line() { iconv -f CP932 -t UTF-8 "$1" | sed -n 4p | cut -d, -f1; }
original=$(typed_line "$testdata/data_full_school.meb")

# Types KEYS into the first name of 1年2組 and closes the pad.
type_into_class2() { # KEY...
  open_pad
  choose_tab 0 1
  keys_to "$pad" "$@"
  close_pad
}

# 開く, the path typed into the file dialog; the message that comes back is
# read off the screen's message box (title ツバサ) and closed with Enter.
open_file() { # PATH
  keys_to "$designer" alt+f o
  find_window dialog '^開く$'
  activate "$dialog"
  xdotool type --delay 20 "$1"
  xdotool key Return
  find_window message '^ツバサ$'
  import -window "$message" "$out/message-$(basename "$1").png" 2>/dev/null || true
  keys_to "$message" Return
  wait_until "the message to close" window_gone '^ツバサ$'
  window_gone '^開く$' || fail "the file dialog stayed open"
}

start_x
start_program '^ツバサ \[school\.meb\]$'

type_into_class2 A B C
stamp=$(file_stamp "$data")
keys_to "$designer" ctrl+s # 上書き保存
wait_written "$data" "$stamp"
check "Ctrl+S writes the name typed" test "$(typed_line "$data")" = "${original}ABC"

for wrong in "$home/broken.meb" "$home/nothere.meb"; do
  open_file "$wrong"
  wait_until "the title" title_is 'ツバサ [school.meb]'
  check "after opening $(basename "$wrong") the title names school.meb" title_is 'ツバサ [school.meb]'
done

type_into_class2 D E F
wait_until "the title to mark the change" title_is 'ツバサ [school.meb]*'
stamp=$(file_stamp "$data")
keys_to "$designer" alt+f s # ファイル → 上書き保存
wait_written "$data" "$stamp"
check "上書き保存 writes school.meb without asking" \
  bash -c "! xdotool search --onlyvisible --name '^名前をつけて保存$' >/dev/null 2>&1"
check "with the names typed before and after" test "$(typed_line "$data")" = "${original}ABCDEF"
check "and no other line changed" same_file <(sed 4d "$testdata/data_full_school.meb") <(sed 4d "$data")
check "the broken file is as it was" cmp -s "$work/broken-before.meb" "$home/broken.meb"
check "no file under the name typed wrong" test ! -e "$home/nothere.meb"
wait_until "the title" title_is 'ツバサ [school.meb]'

close_window "$designer"
wait_program_end
check "closing keeps them in school.meb" test "$(typed_line "$data")" = "${original}ABCDEF"
finish
