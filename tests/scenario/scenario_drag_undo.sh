#!/usr/bin/env bash
# Arranging the certificate with the mouse: a teacher unlocks editing, drags
# the name to a new place, takes it back and does it again (Ctrl+Z, Ctrl+Y)
# and closes the program; the layout file keeps the place the name was
# dragged to. Four runs, each from the same layout:
#   plain       start and close:               the layout as the program writes it
#   dragged     drag:                          the name's place moved by the drag
#   redone      drag, undo, redo:              the same file as "dragged"
#   undone      drag, undo:                    the same file as "plain"
#   scenario_drag_undo.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

drag_by_x=50 drag_by_y=30
client_height=393 # the designer's client area, under its menu bar

# The designer as the window shows it: a picture to wait on.
designer_picture() { import -window "$designer" "$1" 2>/dev/null; }
looks_like() { designer_picture "$work/now.png" && same_picture "$1" "$work/now.png"; }
looks_unlike() { designer_picture "$work/now.png" && ! same_picture "$1" "$work/now.png"; }
steady_picture() { designer_picture "$work/a.png" && sleep 0.1 && designer_picture "$1" && same_picture "$work/a.png" "$1"; }

# One run of the program: start, do STEPS, close; keeps NowFont.tsb as RESULT.
run() { # RESULT STEP...
  local result=$1 step; shift
  rm -f "$home"/*
  cp "$testdata/layout_builtin.tsb" "$home/NowFont.tsb"
  # With a data file, the close saves the names there without asking.
  cp "$testdata/data_example.meb" "$home/school.meb"
  write_settings "$home/school.meb" </dev/null
  start_program '^ツバサ \[school\.meb\]$'
  for step in "$@"; do "$step"; done
  close_window "$designer"
  wait_program_end
  cp "$home/NowFont.tsb" "$result"
}

unlock() {
  keys_to "$designer" alt+e l # 編集 → 編集Lock
  wait_until "steady designer" steady_picture "$work/before-drag.png"
}
# Presses on the name 30 pixels in, moves in steps and lets go.
drag_name() {
  local x y menu_height
  IFS=, read -r x y _ < <(sed -n 2p "$work/plain.tsb")
  menu_height=$(($(xdotool getwindowgeometry --shell "$designer" | sed -n 's/^HEIGHT=//p') - client_height))
  x=$((x + 30)) y=$((y + menu_height + 15))
  xdotool mousemove --window "$designer" "$x" "$y" mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove --window "$designer" $((x + drag_by_x * step / 5)) $((y + drag_by_y * step / 5))
  done
  xdotool mouseup 1
  wait_until "the name to move" looks_unlike "$work/before-drag.png"
  wait_until "steady designer" steady_picture "$work/after-drag.png"
}
undo() {
  keys_to "$designer" ctrl+z
  wait_until "the drag to be taken back on screen" looks_like "$work/before-drag.png"
}
redo() {
  keys_to "$designer" ctrl+y
  wait_until "the drag to be done again on screen" looks_like "$work/after-drag.png"
}

start_x
run "$work/plain.tsb"
run "$work/dragged.tsb" unlock drag_name
run "$work/redone.tsb" unlock drag_name undo redo
run "$work/undone.tsb" unlock drag_name undo

# The name is the layout file's second record: x, y, then its font.
IFS=, read -r x y font < <(sed -n 2p "$work/plain.tsb")
expected=$(printf '%s,%s,%s' $((x + drag_by_x)) $((y + drag_by_y)) "$font")
check "the dragged name keeps its new place" test "$(sed -n 2p "$work/dragged.tsb")" = "$expected"
check "and nothing else moved" same_file <(sed 2d "$work/plain.tsb") <(sed 2d "$work/dragged.tsb")
check "undo then redo gives the dragged layout" same_file "$work/dragged.tsb" "$work/redone.tsb"
check "undo gives the layout before the drag" same_file "$work/plain.tsb" "$work/undone.tsb"
finish
