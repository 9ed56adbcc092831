#!/usr/bin/env bash
# Opening data files the ways a desktop offers them. A teacher whose last
# file was a.meb:
#   1. starts `tsubasa b.meb` (as a double click in the file manager does):
#      the designer shows b.meb; closing keeps both files as they were and
#      lists b.meb, then a.meb under 最近使ったファイル in tsubasa.ini;
#   2. starts `tsubasa nothere.meb`: told that it is missing, b.meb stays;
#      then drags a.meb from a file manager (a real XDND drag) onto the
#      window: the designer shows a.meb; a picture file dragged there is
#      refused;
#   3. chooses ファイル → 最近使ったファイル → 2 with the keyboard: b.meb again.
#   scenario_open_file.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR PATH/TO/xdnd_drop
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1
xdnd_drop=$4

cp "$testdata/data_example.meb" "$home/a.meb"
cp "$testdata/data_full_school.meb" "$home/b.meb"
cp "$testdata/picture_bitmap.bmp" "$home/picture.bmp"
write_settings "$home/a.meb" </dev/null

# Starts the program with arguments; sets $designer to its window once the
# title matches.
start_with() { # TITLE_REGEX ARGUMENT...
  local title=$1; shift
  TSUBASA_HOME=$home "$tsubasa" "$@" >>"$out/program.log" 2>&1 &
  app_pid=$!
  find_window designer "$title"
}
title_is() { [ "$(xdotool getwindowname "$designer" 2>/dev/null)" = "$1" ]; }
settings() { utf8 "$home/tsubasa.ini" | tr -d '\r'; }
recent_list() { settings | sed -n '/^\[最近使ったファイル\]$/,/^\[/p' | grep -v '^\['; }

start_x

# ---- 1. a file named on the command line
start_with '^ツバサ \[b\.meb\]$' "$home/b.meb"
check "the designer shows b.meb" title_is "ツバサ [b.meb]"
close_window "$designer"
wait_program_end
check "b.meb is as it was" same_file "$testdata/data_full_school.meb" "$home/b.meb"
check "a.meb is as it was" same_file "$testdata/data_example.meb" "$home/a.meb"
check "the settings name b.meb as the last file" eval 'settings | grep -qx "最新ファイル名=$home/b.meb"'
check "最近使ったファイル: b.meb, then a.meb" \
  test "$(recent_list | tr '\n' ' ')" = "count=2 file1=$home/b.meb file2=$home/a.meb "

# ---- 2. a missing file named, then a drag from a file manager
TSUBASA_HOME=$home "$tsubasa" "$home/nothere.meb" >>"$out/program.log" 2>&1 &
app_pid=$!
find_window message '^ツバサ$'
keys_to "$message" Return
find_window designer '^ツバサ \[b\.meb\]$'
check "told, and b.meb stays" title_is "ツバサ [b.meb]"

activate "$designer"
"$xdnd_drop" "$designer" 300 220 "$home/picture.bmp" >>"$out/program.log" 2>&1
check "a picture file dragged onto the window is refused" test $? -ne 0
"$xdnd_drop" "$designer" 300 220 "$home/a.meb" >>"$out/program.log" 2>&1
check "a.meb dragged onto the window is taken" test $? -eq 0
wait_until "the designer to show a.meb" title_is "ツバサ [a.meb]"
check "the dropped file is shown" title_is "ツバサ [a.meb]"

# ---- 3. 最近使ったファイル
keys_to "$designer" alt+f r 2
wait_until "the designer to show b.meb" title_is "ツバサ [b.meb]"
check "最近使ったファイル → 2 opens b.meb" title_is "ツバサ [b.meb]"
close_window "$designer"
wait_program_end
check "最近使ったファイル: b.meb, then a.meb" \
  test "$(recent_list | tr '\n' ' ')" = "count=2 file1=$home/b.meb file2=$home/a.meb "
check "both files are as they were" eval 'same_file "$testdata/data_full_school.meb" "$home/b.meb" && same_file "$testdata/data_example.meb" "$home/a.meb"'
finish
