#!/usr/bin/env bash
# 組設定 checks a roster file when the teacher chooses it: the teacher opens
# 組設定, chooses a memo without commas as the 2年 roster, is told which file
# cannot be used and why, chooses the real roster, confirms with OK and
# closes the program. The settings file names the real roster for 2年, and
# the 1年 roster stays as it was.
#   scenario_roster_check.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

data=$home/school.meb
cp "$testdata/data_full_school.meb" "$data"
cp "$testdata/roster_grade1.csv" "$home/1年.csv"
# Typed into the file dialog: a name of plain keys, which xdotool types
# without binding keys of its own on the way.
cp "$testdata/roster_grade1.csv" "$home/grade2.csv"
printf '2年の名簿は来週\r\n山田　太郎\r\n' | iconv -f UTF-8 -t CP932 >"$home/memo.txt"
printf '[名簿]\n1年=%s\n' "$home/1年.csv" | write_settings "$data"

start_x
start_program '^ツバサ \[school\.meb\]$'
keys_to "$designer" alt+o c
find_window dialog '^初期設定$'

# The open button of the 2年 row (as laid out under Xvfb with the
# project's fonts); the file typed into the file dialog.
choose_roster_2() { # PATH
  click_at "$dialog" 330 89
  find_window files '^名簿ファイル名選択$'
  keys_to "$files" ctrl+a
  xdotool type --delay 20 "$1"
  keys_to "$files" Return
  wait_until "the file dialog to close" window_gone '^名簿ファイル名選択$'
}
told() { [ "$(xdotool search --onlyvisible --name '^初期設定$' 2>/dev/null | wc -l)" -ge 2 ]; }

choose_roster_2 "$home/memo.txt"
wait_until "a message about the memo" told
message=$(xdotool search --onlyvisible --name '^初期設定$' | grep -vx "$dialog" | head -1)
keys_to "$message" Return
wait_until "the message to close" sh -c "! xdotool search --onlyvisible --name '^初期設定\$' | grep -qvx '$dialog'"

choose_roster_2 "$home/grade2.csv"
keys_to "$dialog" Return # OK
wait_until "初期設定 to close" window_gone '^初期設定$'

stamp=$(file_stamp "$home/tsubasa.ini")
close_window "$designer"
wait_program_end
wait_written "$home/tsubasa.ini" "$stamp"
settings=$(iconv -f CP932 -t UTF-8 "$home/tsubasa.ini" | tr -d '\r')
check "the 2年 roster is the real one" grep -qx "2年=$home/grade2.csv" <<<"$settings"
check "the memo is named nowhere" sh -c "! grep -q memo.txt" <<<"$settings"
check "the 1年 roster stays" grep -qx "1年=$home/1年.csv" <<<"$settings"
finish
