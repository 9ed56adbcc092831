# Shared by the scenario scripts (sourced): the real program driven as a
# teacher drives it, in a private X server with a window manager, by real
# mouse and key input (xdotool), its files read back afterwards.
#   SCRIPT PATH/TO/tsubasa TESTDATA_DIR OUTPUT_DIR
# Every wait polls for what it waits for, with a generous limit, so that a
# loaded machine or a sanitizer build only makes a scenario slower. On a
# failure the screen, the program's output and its files are kept in
# OUTPUT_DIR. Exits 77 (a skip) when the X tools are not installed.
set -u
# Window titles, texts typed and files compared are UTF-8, whatever locale
# the tests run in.
export LC_ALL=C.UTF-8
tsubasa=$1
testdata=$2
out=$3
skip_code=77
wait_limit=${SCENARIO_WAIT_LIMIT:-90} # seconds, for any one wait

for tool in Xvfb openbox xdotool xprop import compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit $skip_code; }
done

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
home=$work/home # TSUBASA_HOME: settings, layouts and data of this scenario
mkdir -p "$home"
xvfb_pid="" wm_pid="" app_pid=""
failures=0

cleanup() {
  for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $app_pid $wm_pid $xvfb_pid; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# Text files of the program are Shift-JIS with CR LF: sjis FILE < UTF-8 text
sjis() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > "$1"; }
utf8() { iconv -f CP932 -t UTF-8 "$1"; }

# ---- failing and checking

# Keeps what helps to see why: the screen, the program's output, its files.
keep_evidence() { # NAME
  local shot=$out/$1.png
  if [ -n "${DISPLAY:-}" ] && import -window root "$shot" 2>/dev/null; then
    echo "     screenshot: $shot"
  fi
  mkdir -p "$out/home-$1"
  cp -r "$home/." "$out/home-$1/" 2>/dev/null || true
  echo "     program files: $out/home-$1/"
  echo "     program output ($out/program.log), its end:"
  tail -n 15 "$out/program.log" 2>/dev/null | sed 's/^/       /'
}
fail() { # MESSAGE: stops the scenario
  echo "FAIL - $1"
  keep_evidence "failure"
  exit 1
}
check() { # DESCRIPTION COMMAND...: records the result and goes on
  local what=$1; shift
  if "$@"; then
    echo "ok   - $what"
  else
    echo "FAIL - $what"
    failures=$((failures + 1))
    keep_evidence "failure-$failures"
  fi
}
same_file() { # EXPECTED ACTUAL: byte for byte, showing the difference as text
  cmp -s "$1" "$2" && return 0
  diff <(utf8 "$1") <(utf8 "$2") | head -40 || true
  return 1
}
finish() {
  echo "$failures failure(s)"
  test "$failures" -eq 0
}

# Polls COMMAND until it succeeds; fails the scenario after the wait limit.
wait_until() { # DESCRIPTION COMMAND...
  local what=$1; shift
  local deadline=$((SECONDS + wait_limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${wait_limit}s waiting for $what"
    sleep 0.1
  done
}

# ---- the X server, the window manager and the program

display_written() { grep -q '^[0-9]' "$work/display" 2>/dev/null; }
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wm_up_or_gone() { wm_ready || ! kill -0 "$wm_pid" 2>/dev/null; }

start_x() {
  # The server picks a free display itself and says which when it is ready.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until "the X server" display_written
  export DISPLAY=:$(head -1 "$work/display")
  # The window manager, started again should it end before it is up (once
  # under a loaded sanitizer run it never came up).
  local try
  for try in 1 2 3; do
    openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wait_until "the window manager" wm_up_or_gone
    wm_ready && break
    echo "     the window manager ended before it was up (try $try): $(tail -1 "$work/openbox.log")"
  done
  wm_ready || fail "the window manager did not start: $(tail -3 "$work/openbox.log")"
  # Real windows, whatever the environment of the tests says.
  export QT_QPA_PLATFORM=xcb
}

# The settings file of a school with 5 committee and 7 council posts and
# the designer at a known place; more INI lines (a [名簿] section) on stdin.
write_settings() { # DATA_FILE
  { cat <<INI
[Window]
Left=20
Top=20
[Data]
最新ファイル名=$1
元号=令和
学校名=さくら市立さくら中学校長
学校長=山本　浩二
本文=本期間 □ であることを認証する
特別支援学級=ひまわり学級
[学級委員]
count=5
data1=学級委員長
data2=副委員長
data3=書記
data4=保健委員
data5=図書委員
[生徒会役員]
count=7
data1=生徒会長
data2=副会長
data3=書記
data4=会計
data5=庶務
data6=体育部長
data7=文化部長
INI
    cat
  } | sjis "$home/tsubasa.ini"
}

# Starts the program; sets $designer once its window is there.
start_program() { # TITLE_REGEX
  TSUBASA_HOME=$home "$tsubasa" >>"$out/program.log" 2>&1 &
  app_pid=$!
  find_window designer "$1"
}

# Sets VARIABLE to the visible window whose title matches REGEX, once it is there.
# xdotool's search gives up with an X error when a window it is looking at
# goes away meanwhile (a file dialog closing as a message opens): asked
# again until the time is up.
find_window() { # VARIABLE REGEX
  local id="" deadline=$((SECONDS + wait_limit))
  while [ -z "$id" ] && [ "$SECONDS" -lt "$deadline" ]; do
    id=$(timeout "$((deadline - SECONDS + 1))" xdotool search --sync --onlyvisible --name "$2" 2>/dev/null | head -1) || true
    [ -n "$id" ] || sleep 0.1
  done
  [ -n "$id" ] || fail "no window with a title matching '$2' appeared"
  printf -v "$1" %s "$id"
}
window_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
activate() { # WINDOW
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  wait_until "window $1 to have the keyboard" has_focus "$1"
}

# Keys to a window, as typed: activates it first.
keys_to() { # WINDOW KEY...
  local window=$1; shift
  activate "$window"
  xdotool key --delay 100 "$@"
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }
# Closes a window as its title bar's close button does (openbox: Alt+F4).
# The key is pressed again when the window stays: a window manager that
# has not yet taken in a new window lets the key pass by.
close_window() { # WINDOW
  local deadline=$((SECONDS + wait_limit)) pressed
  while viewable "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "window $1 did not close"
    xdotool windowactivate "$1" >/dev/null 2>&1 || true
    if has_focus "$1"; then
      [ -z "${pressed:-}" ] || echo "     (window $1 stayed: Alt+F4 again)"
      xdotool key alt+F4
      pressed=$SECONDS
      while viewable "$1" && [ $((SECONDS - pressed)) -lt 5 ]; do sleep 0.1; done
    else
      sleep 0.1
    fi
  done
}

program_running() { kill -0 "$app_pid" 2>/dev/null; }
# Waits for the program to end; fails unless it ends normally.
wait_program_end() {
  local status=0
  wait_until "the program to end" eval '! program_running'
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status (see $out/program.log)"
}

# A file's identity and time: changes whenever the file is written again.
file_stamp() { stat -c '%i %y' "$1" 2>/dev/null || echo none; }
stamp_differs() { [ "$(file_stamp "$1")" != "$2" ]; }
wait_written() { # FILE STAMP_BEFORE
  wait_until "$1 to be written" stamp_differs "$1" "$2"
}

# ---- looking at windows

# Brightness (0-255) of pixels of a window: pixels WINDOW X,Y...
pixels() {
  local window=$1 spec="" p; shift
  for p in "$@"; do spec+="%[fx:int(255*p{$p}.intensity)] "; done
  import -window "$window" png:- 2>/dev/null | convert - -format "$spec" info: 2>/dev/null
}

same_picture() { # A B: not one pixel differs
  [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}

# A left click at a place in a window's client area.
click_at() { # WINDOW X Y
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# ---- the name input pad (a window of fixed size: the places below are
# its own, measured from its top-left corner)

# Group buttons 1年 2年 3年 生徒会 特別支援: left edges, each button as wide
# as its caption needs (as measured under Xvfb with the project's fonts);
# all at least 29 high from y 3.
pad_group_left=(5 59 113 167 226)
# Class tabs "1組", "2組" … under the group panel (41 high), each 43 wide
# (as measured under Xvfb with the project's fonts), the first at x 0.
pad_tab_pitch=43
pad_tab_y=56
pad_max_tabs=8

click_group() { # 0-4
  click_at "$pad" $((pad_group_left[$1] + 20)) 22
}
click_tab() { # 0-based tab
  click_at "$pad" $(($1 * pad_tab_pitch + pad_tab_pitch / 2)) "$pad_tab_y"
}

# Which group and class tab the pad shows, read off the screen: the
# checked group button is the darker one near its top edge, the current
# tab the brighter one near its top edge. Prints "GROUP TAB", 0-based.
pad_shows() {
  local spots=() i
  for i in 0 1 2 3 4; do spots+=("$((pad_group_left[i] + 4)),13"); done
  for ((i = 0; i < pad_max_tabs; i++)); do spots+=("$((i * pad_tab_pitch + pad_tab_pitch / 2)),44"); done
  pixels "$pad" "${spots[@]}" | awk -v groups=5 '{
    g = 0; for (i = 2; i <= groups; i++) if ($i < $(g + 1)) g = i - 1
    t = 0; for (i = groups + 2; i <= NF; i++) if ($i > $(groups + t + 1)) t = i - groups - 1
    print g, t }'
}
pad_is_at() { [ "$(pad_shows)" = "$1 $2" ]; }

# Clicks a group button and waits until the pad shows that group.
choose_group() { # 0-4
  click_group "$1"
  wait_until "the pad to show group $1" pad_is_at "$1" 0
}
# Clicks a class tab of the group shown and waits until the pad shows it.
choose_tab() { # GROUP TAB (0-based)
  click_tab "$2"
  wait_until "the pad to show tab $2 of group $1" pad_is_at "$1" "$2"
}

# Opens the pad through the menu 編集 → 氏名入力; sets $pad.
open_pad() {
  keys_to "$designer" alt+e n
  find_window pad '^氏名入力パッド$'
  wait_until "the pad to show 1年 1組" pad_is_at 0 0
}
# Closes the pad with its 閉じる button.
close_pad() {
  click_at "$pad" 187 292
  wait_until "the pad to close" window_gone '^氏名入力パッド$'
}

# find_pdf_queue: the cups-pdf print queue and the folder its files go to.
source "${BASH_SOURCE[0]%/*}/../pdf-queue.sh"
