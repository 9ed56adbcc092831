#!/usr/bin/env bash
# A day typed past the month's end: the certificate is dated 令和8年2月10日
# (2026, no leap year); a teacher clicks the date where it is drawn, on its
# era (which picks the year), goes to the day with the arrow keys, types a
# day with the keys and leaves it, then closes the program. A day past the 28th
# becomes the 28th, the month's last day, and the settings and the data file
# keep it: never the 2nd or 3rd that the box once made of the first digit.
# Runs, each from the same files:
#   typed29   29, Enter
#   typed31   31, Tab
#   typed15   15, Enter: a day within the month is kept as typed
#   scenario_date_past_month_end.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

client_height=393 # the designer's client area, under its menu bar
# The date is drawn at the era label's place: the date panel at (120, 225),
# the era at (6, 12) in it; a point on the era's first character, 21 pixels
# high.
era_x=$((120 + 6 + 8)) era_y=$((225 + 12 + 10))

window_height() { xdotool getwindowgeometry --shell "$designer" | sed -n 's/^HEIGHT=//p'; }

run() { # RESULT DIGIT... LEAVING_KEY
  local result=$1; shift
  rm -f "$home"/*
  cp "$testdata/layout_builtin.tsb" "$home/NowFont.tsb"
  # The data file's date is shown on the designer: 令和8年2月10日.
  sed '1s/,21,4,10/,8,2,10/' "$testdata/data_example.meb" >"$home/school.meb"
  write_settings "$home/school.meb" </dev/null
  start_program '^ツバサ \[school\.meb\]$'
  activate "$designer"
  # Editing is locked: a click on the date picks the year; two to the right
  # is the day.
  click_at "$designer" "$era_x" $((era_y + $(window_height) - client_height))
  xdotool key --delay 100 Right Right "$@"
  close_window "$designer"
  wait_program_end
  cp "$home/tsubasa.ini" "$result.ini"
  cp "$home/school.meb" "$result.meb"
}

stored_day() { # RESULT DAY: the settings' 日 and the data file's date
  utf8 "$1.ini" | grep -qx "日=$2"$'\r' && head -1 "$1.meb" | grep -q ",8,2,$2"$'\r'
}

start_x
run "$work/typed29" 2 9 Return
run "$work/typed31" 3 1 Tab
run "$work/typed15" 1 5 Return

check "29 in February of 令和8 is stored as the 28th" stored_day "$work/typed29" 28
check "31 left with Tab is stored as the 28th" stored_day "$work/typed31" 28
check "15 is stored as typed" stored_day "$work/typed15" 15
check "the month and year stay as they were" eval 'utf8 "$work/typed29.ini" | grep -qx "月=2"$'"'\r'"
finish
