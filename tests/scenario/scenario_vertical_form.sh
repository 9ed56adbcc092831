#!/usr/bin/env bash
# A vertical certificate as a teacher makes one: 編集 → 書式の見本 →
# 縦書きの認証状, then the body retyped on the certificate (unlock, double
# click on its column, a new text, Enter), the program closed, and the
# school exported to PDF from what it saved. Three runs, each from the
# program's first layout:
#   sample     the sample put in place:          a portrait layout with vertical items
#   retyped    the sample, the body retyped:     the same layout; the new body in the settings
#   undone     the same, then Ctrl+Z:            the same layout; the body as before
#   scenario_vertical_form.sh PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
source "${BASH_SOURCE[0]%/*}/scenario-common.sh" || exit 1

new_body='本年度「□」に任命する'
client_height=541 # a portrait designer's client area, under its menu bar

designer_picture() { import -window "$designer" "$1" 2>/dev/null; }
steady_picture() { designer_picture "$work/a.png" && sleep 0.1 && designer_picture "$1" && same_picture "$work/a.png" "$1"; }
looks_unlike() { designer_picture "$work/now.png" && ! same_picture "$1" "$work/now.png"; }
portrait() { # the window has taken the certificate's shape
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$designer")
  [ "$(sed -n 's/^HEIGHT=//p' <<<"$geometry")" -gt "$(sed -n 's/^WIDTH=//p' <<<"$geometry")" ]
}
settings_body() { utf8 "$1" | tr -d '\r' | sed -n 's/^本文=//p'; }

# One run of the program: start, do STEPS, close; keeps NowFont.tsb as
# RESULT.tsb and tsubasa.ini as RESULT.ini.
run() { # RESULT STEP...
  local result=$1 step; shift
  rm -rf "${home:?}"/*
  cp "$testdata/data_full_school.meb" "$home/school.meb"
  write_settings "$home/school.meb" </dev/null
  start_program '^ツバサ \[school\.meb\]$'
  for step in "$@"; do "$step"; done
  close_window "$designer"
  wait_program_end
  cp "$home/NowFont.tsb" "$result.tsb"
  cp "$home/tsubasa.ini" "$result.ini"
}

vertical_sample() {
  keys_to "$designer" alt+e s v # 編集 → 書式の見本 → 縦書きの認証状
  wait_until "the portrait designer" portrait
  wait_until "steady designer" steady_picture "$work/sample.png"
}
retype_body() {
  local x y menu_height
  keys_to "$designer" alt+e l # 編集 → 編集Lock: unlocked
  wait_until "steady designer" steady_picture "$work/unlocked.png"
  # The body is the layout file's third record: its column's corner.
  IFS=, read -r x y _ < <(sed -n 3p "$work/sample.tsb")
  menu_height=$(($(xdotool getwindowgeometry --shell "$designer" | sed -n 's/^HEIGHT=//p') - client_height))
  xdotool mousemove --window "$designer" $((x + 8)) $((y + menu_height + 30)) click --repeat 2 --delay 80 1
  wait_until "the edit box over the body" looks_unlike "$work/unlocked.png"
  xdotool key --delay 50 ctrl+a
  xdotool type --delay 40 "$new_body"
  xdotool key Return
  wait_until "steady designer" steady_picture "$work/retyped.png"
}
undo() {
  keys_to "$designer" ctrl+z
  wait_until "the body as before on screen" looks_unlike "$work/retyped.png"
  wait_until "steady designer" steady_picture "$work/undone.png"
}

# Characters the keyboard map lacks are typed by xdotool through a key it
# binds for the moment, which a program may read before it has taken in the
# new binding: so each character typed here has a key of its own from the
# start, on the keys the server leaves free.
bind_keys() { # TEXT
  local free=() keysyms=() i
  mapfile -t free < <(xmodmap -pke | awk 'NF == 3 && $2 > 8 { print $2 }')
  # The text's characters as keysyms (U672C …).
  mapfile -t keysyms < <(perl -CSA -e 'my %seen; printf "U%04X\n", ord for grep { !$seen{$_}++ } split //, $ARGV[0]' "$1")
  [ "${#keysyms[@]}" -le "${#free[@]}" ] || fail "not enough free keys for the text to type"
  for i in "${!keysyms[@]}"; do
    xmodmap -e "keycode ${free[$i]} = ${keysyms[$i]}"
  done
}

start_x
command -v xmodmap >/dev/null || { echo "SKIP: xmodmap is not installed (scripts/setup.sh installs it)"; exit $skip_code; }
bind_keys "$new_body"
run "$work/sample" vertical_sample
run "$work/retyped" vertical_sample retype_body
run "$work/undone" vertical_sample retype_body undo

layout_lines() { utf8 "$1" | tr -d '\r'; }
check "the sample is a portrait certificate" grep -qx 'Orientation=Portrait' <(layout_lines "$work/sample.tsb")
check "written vertically" grep -q ',V$' <(layout_lines "$work/sample.tsb")
check "retyping the body moves nothing" same_file "$work/sample.tsb" "$work/retyped.tsb"
check "the settings keep the retyped body" test "$(settings_body "$work/retyped.ini")" = "$new_body"
check "undo leaves the layout" same_file "$work/sample.tsb" "$work/undone.tsb"
check "undo gives the body back" test "$(settings_body "$work/undone.ini")" = "$(settings_body "$work/sample.ini")"

# The school printed from what the program saved: every vertical text is
# found as it reads.
if command -v pdftotext >/dev/null; then
  cp "$work/retyped.tsb" "$home/NowFont.tsb"
  cp "$work/retyped.ini" "$home/tsubasa.ini"
  TSUBASA_HOME=$home QT_QPA_PLATFORM=offscreen "$tsubasa" --export-pdf "$work/school.pdf" --data "$home/school.meb" \
    >>"$out/program.log" 2>&1
  check "the export is written" test -s "$work/school.pdf"
  pdftotext "$work/school.pdf" "$work/school.txt" 2>/dev/null || true
  check "the retyped body, its post put in, is found" grep -q '本年度「学級委員長」に任命する' "$work/school.txt"
  check "the class line is found in 漢数字" grep -q '第一学年一組' "$work/school.txt"
  check "a name is found" grep -q '青木　翔太' "$work/school.txt"
else
  echo "     (pdftotext is not installed: the export is not checked)"
fi
finish
