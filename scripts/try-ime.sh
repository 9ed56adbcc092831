#!/usr/bin/env bash
# Japanese input (ibus + Mozc) in ツバサ on a virtual X server, to try by
# hand what the window tests drive with synthetic input-method events.
#
#   scripts/try-ime.sh [program arguments...]
#
# Run as root, it installs what is missing, makes the normal user
# ${IME_USER:-imetry} (Mozc refuses to run as root) and runs the rest as that
# user. Run as a normal user, it starts at once. It then starts Xvfb on
# ${IME_DISPLAY:-:77} with openbox, a D-Bus session, ibus-daemon with the
# Mozc engine, and the program built in build/ with QT_IM_MODULE=ibus, its
# settings in a fresh folder. The program's output and ibus's go to
# ${IME_LOG:-/tmp/tsubasa-ime}/; the script waits until the program ends.
#
# Drive it from another shell (as the same user, or as root with the same
# DISPLAY and XAUTHORITY unset):
#   export DISPLAY=:77
#   xdotool search --name 氏名入力パッド          # the pad's window, once open
#   xdotool key Hiragana_Katakana                # Mozc to ひらがな
#   xdotool type yamada; xdotool key space Return # compose, convert, commit
#   import -window root /tmp/shot.png            # a screenshot (imagemagick)
# IME_SHOT=SECONDS takes a screenshot every that many seconds into the log folder.
#
# IME_CASE=N runs one of the switches made while Mozc is still composing
# by itself, then prints the lines of the data file it touched, as stored:
#   1  pad, class tab: 1年1組 first name, End, "san" (not converted), the 2組
#      tab, back to 1組, 閉じる, 上書き保存.
#      Right: 1年1組 starts 「青木　翔太さｎ」; 1年2組 starts 「佐々木　陽菜」.
#   2  pad, group: 1年1組 row 3 column 2 (empty), "kimura", 2年, back to 1年,
#      閉じる, 上書き保存.
#      Right: 1年1組 field 8 「きむら」; 2年1組 starts 「藤井　悠斗」.
#   3  pad, closing: 1年3組 first name (empty), "ueda", 閉じる; again with
#      the second name, "ueda", the window's close box (Alt+F4); 上書き保存.
#      Right: 1年3組 starts 「うえだ,うえだ,」.
#   4  pad, Esc in cursor mode: 1年3組 first name, Return, "ken", Esc, the
#      2組 tab and back, 閉じる, 上書き保存. Right: 1年3組 stays empty.
#   5  pad, where the candidates open in cursor mode: Return, Down Down,
#      "tanaka", Space twice; see case-5-candidates.png (the list under row 3).
# It works on a copy of tests/data/data_full_school.meb and leaves
# screenshots (case-N-*.png) in the log folder. Case 6 (名称設定, the tab
# switch while composing) is done by hand; the README lists the steps.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=${TSUBASA_BIN:-$here/build/src/tsubasa}
user=${IME_USER:-imetry}
display=${IME_DISPLAY:-:77}
logs=${IME_LOG:-/tmp/tsubasa-ime}

if [ "$(id -u)" = 0 ]; then
  packages=(ibus ibus-mozc xvfb openbox xdotool imagemagick dbus sudo)
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  id "$user" >/dev/null 2>&1 || useradd -m -s /bin/bash "$user"
  mkdir -p "$logs" && chown "$user" "$logs"
  exec sudo -u "$user" -H env IME_DISPLAY="$display" IME_LOG="$logs" IME_SHOT="${IME_SHOT:-}" IME_CASE="${IME_CASE:-}" IME_LOGGING="${IME_LOGGING:-}" \
    TSUBASA_BIN="$program" "$0" "$@"
fi

[ -x "$program" ] || { echo "no program at $program: build it first (scripts/run.sh)" >&2; exit 1; }
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi

mkdir -p "$logs"
home=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  ibus exit 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

# Waits up to 20 s for a command to succeed.
wait_for() {
  for _ in $(seq 200); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "gave up waiting for: $*" >&2
  return 1
}

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
wait_for xdotool getdisplaygeometry
openbox >"$logs/openbox.log" 2>&1 &
pids+=($!)

export GTK_IM_MODULE=ibus QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
export QT_LOGGING_RULES=${IME_LOGGING:-}
ibus-daemon --xim --replace --panel=disable --verbose >"$logs/ibus.log" 2>&1 &
pids+=($!)
wait_for ibus list-engine
ibus engine mozc-jp >/dev/null 2>&1 || true
wait_for sh -c 'ibus engine | grep -qx mozc-jp'
echo "ibus engine: $(ibus engine)"

export TSUBASA_HOME=$home/tsubasa
mkdir -p "$TSUBASA_HOME"
data=$TSUBASA_HOME/school.meb
if [ -n "${IME_CASE:-}" ]; then
  # A school of 4, 3 and 3 classes and 5 committee posts, its names in data.
  cp "$here/tests/data/data_full_school.meb" "$data"
  chmod u+w "$data"
  printf '%s\r\n' '[Window]' 'Left=20' 'Top=20' '[Data]' "最新ファイル名=$data" '元号=令和' \
    '本文=本期間 □ であることを認証する' '[学級委員]' 'count=5' 'data1=学級委員長' 'data2=副委員長' \
    'data3=書記' 'data4=保健委員' 'data5=図書委員' | iconv -f UTF-8 -t CP932 >"$TSUBASA_HOME/tsubasa.ini"
fi
echo "DISPLAY=$display; settings in $TSUBASA_HOME; logs in $logs"
"$program" "$@" >"$logs/tsubasa.log" 2>&1 &
program_pid=$!
pids+=($program_pid)

# ---- the cases run by themselves (IME_CASE)

# Places in the name input pad, from its top-left corner inside the frame:
# the group buttons, the class tabs, the name cells and 閉じる.
pad_group_x=(25 79 133 187 246)
pad_cell() { # ROW COLUMN -> "X Y"
  echo "$((5 + 120 * $2 + 60)) $((83 + 24 * $1))"
}
shot() { import -window root "$logs/case-$IME_CASE-$1.png" 2>/dev/null || true; }
click() { # WINDOW X Y
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.5
}
keys() { xdotool key --delay 150 "$@"; sleep 0.5; }
# Text typed through Mozc, left composing (not converted).
# Mozc to ひらがな (the key keeps it there when it is on already).
mozc_on() { keys Hiragana_Katakana; }
compose() { # LETTERS
  mozc_on
  xdotool type --delay 200 "$1"
  sleep 1
}
designer_window() { xdotool search --sync --onlyvisible --name '^ツバサ' | head -1; }
open_pad() {
  local designer
  designer=$(designer_window)
  xdotool windowactivate --sync "$designer"
  keys alt+e n
  pad=$(xdotool search --sync --onlyvisible --name '^氏名入力パッド$' | head -1)
  xdotool windowactivate --sync "$pad"
  sleep 1
}
close_pad() {
  click "$pad" 187 292
  sleep 1
}
save_and_quit() {
  local designer
  designer=$(designer_window)
  xdotool windowactivate --sync "$designer"
  keys alt+f s
  sleep 2
  keys alt+F4
}
# The data file's lines of grade 1 (classes 1-3) and grade 2 class 1.
print_lines() {
  echo "stored in $data:"
  iconv -f CP932 -t UTF-8 "$data" | tr -d '\r' | awk 'NR == 3 { print "  1年1組: " $0 } NR == 4 { print "  1年2組: " $0 }
    NR == 5 { print "  1年3組: " $0 } NR == 8 { print "  2年1組: " $0 }'
}

run_case() {
  sleep 3
  open_pad
  case $IME_CASE in
    1)
      click "$pad" $(pad_cell 0 1)
      keys End
      compose san
      shot composing
      click "$pad" 64 56 # the 2組 tab
      shot switched
      click "$pad" 21 56
      ;;
    2)
      click "$pad" $(pad_cell 2 2)
      compose kimura
      shot composing
      click "$pad" "${pad_group_x[1]}" 22
      shot switched
      click "$pad" "${pad_group_x[0]}" 22
      ;;
    3)
      click "$pad" 107 56 # the 3組 tab
      click "$pad" $(pad_cell 0 1)
      compose ueda
      shot composing
      close_pad
      open_pad
      click "$pad" 107 56
      click "$pad" $(pad_cell 1 1)
      compose ueda
      shot composing-2
      xdotool key alt+F4
      sleep 1
      open_pad
      ;;
    4)
      click "$pad" 107 56
      click "$pad" $(pad_cell 0 1)
      keys Return # cursor mode: the editor closes, the cursor moves by cell
      compose ken
      shot composing
      keys Escape
      shot cancelled
      click "$pad" 64 56
      click "$pad" 107 56
      ;;
    5)
      keys Return
      keys Down Down
      compose tanaka
      keys space space
      sleep 1
      shot candidates
      keys Escape Escape Escape
      ;;
    *) echo "no such case: $IME_CASE (1 to 5)" >&2 ;;
  esac
  shot end
  close_pad
  save_and_quit
}
if [ -n "${IME_CASE:-}" ]; then
  run_case
fi
if [ -n "${IME_SHOT:-}" ]; then
  ( n=0; while kill -0 "$program_pid" 2>/dev/null; do
      sleep "$IME_SHOT"; n=$((n + 1)); import -window root "$logs/shot-$n.png" 2>/dev/null || true
    done ) &
  pids+=($!)
fi
wait "$program_pid" || true
if [ -n "${IME_CASE:-}" ]; then
  print_lines
  grep -i 'does not belong' "$logs/tsubasa.log" || true
fi
