#!/usr/bin/env bash
# The designer at 200 %: a teacher chooses 表示 → 200% with the keyboard,
# unlocks editing, drags the name with the mouse and closes the program. The
# same drag made at 100 %, twice as long on the screen at 200 %, puts the
# name at the same designer place: both layout files are the same. The zoom
# is kept in tsubasa.ini and comes back at the next start; Ctrl+0 goes back
# to 100 %. Runs, each from the same layout:
#   plain     start and close at 100 %:   no Zoom key is written
#   at100     drag at 100 %
#   at200     200 % through the menu, drag twice as far on the screen
#   again     start again (200 %), Ctrl+0, close
#   scenario_zoom.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

drag_by_x=50 drag_by_y=30 # designer pixels
client_width=512 client_height=393
zoom=100

designer_picture() { import -window "$designer" "$1" 2>/dev/null; }
looks_unlike() { designer_picture "$work/now.png" && ! same_picture "$1" "$work/now.png"; }
steady_picture() { designer_picture "$work/a.png" && sleep 0.1 && designer_picture "$1" && same_picture "$work/a.png" "$1"; }
window_width() { xdotool getwindowgeometry --shell "$designer" | sed -n 's/^WIDTH=//p'; }
window_height() { xdotool getwindowgeometry --shell "$designer" | sed -n 's/^HEIGHT=//p'; }
# The window is as wide as the certificate at percent.
shown_at() { [ "$(window_width)" = $((client_width * $1 / 100)) ]; }

run() { # RESULT STEP...
  local result=$1 step; shift
  zoom=100
  for step in "$@"; do "$step"; done
  close_window "$designer"
  wait_program_end
  cp "$home/NowFont.tsb" "$result"
  cp "$home/tsubasa.ini" "$result.ini"
}
fresh() {
  rm -f "$home"/*
  cp "$testdata/layout_builtin.tsb" "$home/NowFont.tsb"
  cp "$testdata/data_example.meb" "$home/school.meb"
  write_settings "$home/school.meb" </dev/null
  start_program '^ツバサ \[school\.meb\]$'
  wait_until "the designer at 100 %" shown_at 100
}
restart() {
  start_program '^ツバサ \[school\.meb\]$'
}

# 表示 opens on its first entry, 100%; two down is 200%.
zoom_200_by_menu() {
  keys_to "$designer" alt+v Down Down Return
  wait_until "the designer at 200 %" shown_at 200
  zoom=200
}
expect_200() {
  wait_until "the designer to start at 200 %" shown_at 200
  zoom=200
}
back_to_100() {
  keys_to "$designer" ctrl+0
  wait_until "the designer back at 100 %" shown_at 100
  zoom=100
}
unlock() {
  keys_to "$designer" alt+e l # 編集 → 編集Lock
  wait_until "steady designer" steady_picture "$work/before-drag.png"
}
# Presses on the name, 15 designer pixels in, and moves it by the drag
# scaled to the screen, in small steps.
drag_name() {
  local x y menu_height way_x way_y
  IFS=, read -r x y _ < <(sed -n 2p "$work/plain.tsb")
  menu_height=$(($(window_height) - client_height * zoom / 100))
  x=$(((x + 15) * zoom / 100)) y=$(((y + 8) * zoom / 100 + menu_height))
  way_x=$((drag_by_x * zoom / 100)) way_y=$((drag_by_y * zoom / 100))
  xdotool mousemove --window "$designer" "$x" "$y" mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --window "$designer" $((x + way_x * step / 10)) $((y + way_y * step / 10))
  done
  xdotool mouseup 1
  wait_until "the name to move" looks_unlike "$work/before-drag.png"
  wait_until "steady designer" steady_picture "$work/after-drag.png"
}

start_x
fresh; run "$work/plain.tsb"
fresh; run "$work/at100.tsb" unlock drag_name
fresh; run "$work/at200.tsb" zoom_200_by_menu unlock drag_name
cp "$work/at200.tsb.ini" "$work/kept.ini"
restart; run "$work/again.tsb" expect_200 back_to_100

IFS=, read -r x y font < <(sed -n 2p "$work/plain.tsb")
expected=$(printf '%s,%s,%s' $((x + drag_by_x)) $((y + drag_by_y)) "$font")
check "the drag at 100 % moves the name by the drag" test "$(sed -n 2p "$work/at100.tsb")" = "$expected"
check "the same drag at 200 % writes the same layout file" same_file "$work/at100.tsb" "$work/at200.tsb"
check "a settings file never zoomed gets no Zoom key" eval '! utf8 "$work/plain.tsb.ini" | grep -q "^Zoom="'
check "the settings keep 200 %" eval 'utf8 "$work/kept.ini" | grep -qx "Zoom=200"$'"'\r'"
check "the window's place is kept as it was" eval 'utf8 "$work/kept.ini" | grep -q "^Left=20"'
check "Ctrl+0 is kept as 100 %" eval 'utf8 "$work/again.tsb.ini" | grep -qx "Zoom=100"$'"'\r'"
check "the restart at 200 % changed nothing of the layout" same_file "$work/at200.tsb" "$work/again.tsb"
finish
