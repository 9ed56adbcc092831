#!/usr/bin/env bash
# A crash after an hour of layout work: the teacher puts the vertical sample
# form in place, chooses B4 paper, types a name into 1年2組 and closes the
# pad; then the program is killed (kill -9). At the next start she accepts
# the offer to restore, and closes the program normally: the settings,
# layout and data files are those a normal close right after the work
# writes. Two runs from the same files:
#   normal      arrange, type, close:                      the files to match
#   crashed     arrange, type, kill -9, start, accept, close
#   scenario_crash_recovery.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

data=$home/school.meb

prepare() {
  rm -f "$home"/*
  cp "$testdata/data_full_school.meb" "$data"
  write_settings "$data" </dev/null
}

arrange_and_type() {
  keys_to "$designer" alt+e s v # 編集 → 書式の見本 → 縦書きの認証状
  wait_until "the certificate to turn" eval '[ "$(xdotool getwindowgeometry --shell "$designer" | sed -n "s/^HEIGHT=//p")" -gt "$(xdotool getwindowgeometry --shell "$designer" | sed -n "s/^WIDTH=//p")" ]'
  keys_to "$designer" alt+e z Down Down Return # 編集 → 用紙サイズ → B4 (JIS)
  open_pad
  choose_tab 0 1
  keys_to "$pad" A B C # the first name of 1年2組
  close_pad
}

keep_files() { # FOLDER
  mkdir -p "$1"
  cp "$home/tsubasa.ini" "$home/NowFont.tsb" "$data" "$1/"
}

start_x

prepare
start_program '^ツバサ \[school\.meb\]$'
arrange_and_type
close_window "$designer"
wait_program_end
keep_files "$work/normal"

prepare
start_program '^ツバサ \[school\.meb\]$'
arrange_and_type
wait_until "the recovery to be written" test -e "$home/recovery.ini"
sleep 1.5
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
check "the killed program saved nothing" same_file "$testdata/data_full_school.meb" "$data"

TSUBASA_HOME=$home "$tsubasa" >>"$out/program.log" 2>&1 &
app_pid=$!
find_window question '^ツバサ$'
keys_to "$question" Return # はい: restore
find_window designer '^ツバサ \[school\.meb\]'
close_window "$designer"
wait_program_end
keep_files "$work/crashed"

check "the layout file is the one of a normal close" same_file "$work/normal/NowFont.tsb" "$work/crashed/NowFont.tsb"
# Where the windows stand is the screen's and the window manager's, not the
# certificate's: a portrait designer started on this small screen is pulled
# up, one turned there stays; the pad's height is measured when it opens.
# Every other line is compared.
without_window_places() { grep -a -v -E '^(Left|Top|MeiboHeight)=' "$1"; }
check "the settings file is the one of a normal close" \
  same_file <(without_window_places "$work/normal/tsubasa.ini") <(without_window_places "$work/crashed/tsubasa.ini")
check "the data file is the one of a normal close" same_file "$work/normal/school.meb" "$work/crashed/school.meb"
check "the layout is the vertical form on B4" grep -q '^Paper=B4' "$work/crashed/NowFont.tsb"
check "no recovery is left" test ! -e "$home/recovery.ini"
finish
