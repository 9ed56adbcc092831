#!/usr/bin/env bash
# Remakes the screenshots of the manual (resources/manual/*.png) from the real
# program: starts it in a private X server with a window manager, on a school
# with invented names, opens each window through its menus and saves it.
#   scripts/make-manual-shots.sh [BUILD_DIR]      (default: build)
# Needs xvfb, openbox, xdotool, imagemagick, xsetroot and xwininfo; installs
# them when missing.
# The certificate is the program's default layout, unless text of the shots'
# school runs off its page: then a layout of the script's own that fits is
# used, and the script says so.
set -euo pipefail
# Window titles and the texts of the files are UTF-8, whatever the locale.
export LC_ALL=C.UTF-8
cd "$(dirname "$0")/.."
root=$PWD
program=${1:-build}/src/tsubasa
out=$root/resources/manual
[ -x "$program" ] || { echo "no program at $program: build first (scripts/setup.sh)" >&2; exit 1; }

packages=(xvfb openbox xdotool imagemagick x11-xserver-utils x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
# The background picture's folder is shown whole in 名称設定: a plain name.
backgrounds=/tmp/認証状の背景
xvfb_pid=""; wm_pid=""; app_pid=""
cleanup() {
  for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work" "$backgrounds"
}
trap cleanup EXIT

home=$work/home
mkdir -p "$home" "$work/名簿"
# Text files of the program are Shift-JIS with CR LF.
sjis() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > "$1"; }

# A school with invented names.
sjis "$work/名簿/1年名簿.csv" <<'NAMES'
101,男,青木　翔太
102,男,石川　大輔
103,男,上田　健人
104,女,江藤　美咲
105,女,大野　彩花
106,女,加藤　結衣
201,男,木村　拓海
202,男,小池　悠真
203,女,佐々木　陽菜
204,女,清水　美月
301,男,田中　蓮
302,女,中村　さくら
NAMES
sjis "$work/名簿/2年名簿.csv" <<'NAMES'
101,男,西田　颯太
102,女,野口　芽衣
201,男,橋本　陸
202,女,平田　七海
NAMES
sjis "$work/名簿/3年名簿.csv" <<'NAMES'
101,男,藤井　悠斗
102,女,松本　葵
201,男,村上　湊
202,女,森　凛
NAMES
sjis "$work/名簿/特別支援名簿.csv" <<'NAMES'
1,男,山口　大翔
2,女,吉田　心春
NAMES
sjis "$home/tsubasa.ini" <<INI
[Window]
Left=30
Top=40
HelpTop=40
HelpLeft=560
HelpWidth=660
HelpHeight=640
[Data]
最新ファイル名=$work/2024年１学期.meb
元号=令和
学校名=さくら市立さくら中学校長
学校長=山本　浩二
学期=１学期
本文=本期間 □ であることを認証する
年=6
月=4
日=8
特別支援学級=ひまわり学級
背景画像ファイル名=$backgrounds/わく.png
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
[学年]
1=3
2=2
3=2
[名簿]
1年=$work/名簿/1年名簿.csv
2年=$work/名簿/2年名簿.csv
3年=$work/名簿/3年名簿.csv
4年=$work/名簿/特別支援名簿.csv
INI
sjis "$work/2024年１学期.meb" <<'DATA'
１学期,6,4,8
3,5
青木　翔太,大野　彩花,石川　大輔,加藤　結衣,上田　健人,江藤　美咲,,,,
木村　拓海,佐々木　陽菜,小池　悠真,清水　美月,,,,,,
田中　蓮,中村　さくら,,,,,,,,
2,5
西田　颯太,野口　芽衣,,,,,,,,
橋本　陸,平田　七海,,,,,,,,
2,5
藤井　悠斗,松本　葵,,,,,,,,
村上　湊,森　凛,,,,,,,,
1,7
藤井　悠斗,西田　颯太,松本　葵,野口　芽衣,村上　湊,森　凛,橋本　陸,第３学年１組,第２学年１組,第３学年１組,第２学年１組,第３学年２組,第３学年２組,第２学年２組
DATA
# The help window shows the manual as it stands in the source tree.
cp "$root/resources/help.html" "$home/"
cp -r "$out" "$home/manual" 2>/dev/null || true
# A plain frame as the certificate's background picture.
mkdir -p "$backgrounds"
convert -size 512x364 xc:'#fffdf5' -fill none \
  -stroke '#b8963e' -strokewidth 6 -draw 'rectangle 12,12 499,351' \
  -stroke '#d8c08a' -strokewidth 2 -draw 'rectangle 22,22 489,341' "$backgrounds/わく.png"

# The first shot shows the certificate a teacher meets: the default layout,
# as long as the school's texts fit on its page (the export names any text
# that runs off it).
if ! TSUBASA_HOME=$home "$program" --export-pdf "$work/check.pdf" --data "$work/2024年１学期.meb" \
     >"$work/check.log" 2>&1 || grep -q 'はみ出します' "$work/check.log"; then
  echo "the default layout does not fit the shots' school: the shots use a layout of their own" >&2
  sjis "$home/NowFont.tsb" <<'LAYOUT'
41,68,20,-16777208,"ＭＳ 明朝",x,x,x,x
159,101,30,-16777208,"ＭＳ Ｐゴシック",x,x,x,x
56,168,17,-16777208,"ＭＳ 明朝",B,x,x,x
40,316,12,-16777208,"ＭＳ 明朝",x,x,x,x
240,307,20,-16777208,"ＭＳ 明朝",B,x,x,x
6,12,16,-16777208,"ＭＳ 明朝",x,x,x,x
125,12,16,-16777208,"ＭＳ 明朝",x,x,x,x
196,12,16,-16777208,"ＭＳ 明朝",x,x,x,x
271,12,16,-16777208,"ＭＳ 明朝",x,x,x,x
368,72,14,-16777208,"ＭＳ 明朝",x,x,x,x
384,288
LAYOUT
fi
rm -f "$work/check.pdf"

for n in $(seq 70 89); do [ -e "/tmp/.X11-unix/X$n" ] || { display=:$n; break; }; done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.2; done
openbox >/dev/null 2>&1 & wm_pid=$!
sleep 1
# A light desktop behind the menus, which are cut from the screen.
xsetroot -solid '#e8e8e8'
TSUBASA_HOME=$home "$program" >"$work/program.log" 2>&1 & app_pid=$!

# The id of the visible window whose title matches $1, waiting up to 15 s.
window() {
  local id=""
  for _ in $(seq 75); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  echo "no window '$1' appeared; the program said:" >&2
  cat "$work/program.log" >&2
  return 1
}
# Waits up to 15 s for the window whose title matches $1 to go.
gone() {
  for _ in $(seq 75); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  echo "the window '$1' did not close" >&2
  return 1
}
shoot() { # shoot NAME WINDOW-TITLE
  local id; id=$(window "$2")
  sleep 0.8
  import -frame -window "$id" "$out/$1.png"
  echo "$out/$1.png"
}
# A menu is a window of its own: the screen is cut from the designer's
# frame's top left corner, WIDTH x HEIGHT.
shoot_menu() { # shoot_menu NAME WIDTH HEIGHT
  local x y
  eval "$(xwininfo -id "$designer" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}')"
  sleep 0.8
  import -window root -crop "$2x$3+$((x - 1))+$((y - 24))" +repage "$out/$1.png"
  echo "$out/$1.png"
}
# Clicks at X,Y within the window (its client area, as it stands).
click_in() { # click_in WINDOW X Y BUTTON
  xdotool mousemove --window "$1" "$2" "$3" click "$4"
  sleep 0.8
}
height_of() { xwininfo -id "$1" | awk '/^  Height:/ {print $2}'; }
keys() { xdotool key --delay 150 "$@"; sleep 0.8; }

mkdir -p "$out"
designer=$(window '^ツバサ')
xdotool windowactivate --sync "$designer" 2>/dev/null || true
sleep 1
shoot designer '^ツバサ'

# The form's samples and the paper sizes, as the 編集 menu shows them.
keys alt+e s
shoot_menu sample-menu 540 300
keys Escape Escape
keys alt+e z
shoot_menu paper-menu 540 330
keys Escape Escape

# The date's menu (a right click on the year as the date is drawn) and the
# calendar it opens.
click_in "$designer" 180 272 3
shoot_menu date-menu 516 380
keys d
shoot date-chooser '^日付を選ぶ$'
keys Escape
gone '^日付を選ぶ$'
keys Escape # the date's number is no longer selected

keys alt+o c
shoot class-settings '^初期設定$'
keys Escape
gone '^初期設定$'

keys alt+o n
shoot name-settings '^名称設定$'
keys ctrl+Tab
shoot name-settings-committee '^名称設定$'
keys ctrl+Tab
shoot name-settings-council '^名称設定$'
keys Escape
gone '^名称設定$'

keys alt+f p
shoot print-selection '^印刷設定$'
# プリンタ設定 is the bottom row's first button.
selection=$(window '^印刷設定$')
click_in "$selection" 46 $(($(height_of "$selection") - 56)) 1
if window '^プリンタ設定$' >/dev/null 2>&1; then
  shoot printer-setup '^プリンタ設定$'
  keys Escape
  gone '^プリンタ設定$'
else # no printer here: the program has said so
  echo "no printer: printer-setup.png is left as it was" >&2
  keys Return
fi
xdotool windowactivate --sync "$selection" 2>/dev/null || true
keys Escape
gone '^印刷設定$'

keys alt+e n
shoot name-input-pad '^氏名入力パッド$'
# The roster window takes its place beside the pad once it is shown.
sleep 1
xdotool windowraise "$(window '名簿$')" 2>/dev/null || true
shoot roster '名簿$'
xdotool windowactivate --sync "$(window '^氏名入力パッド$')" 2>/dev/null || true
keys alt+c
gone '^氏名入力パッド$'
xdotool windowactivate --sync "$designer" 2>/dev/null || true
sleep 0.5

# The font of the name: unlocked, a right click on it.
keys alt+e l
click_in "$designer" 260 150 3
shoot font-dialog '^フォント$'
keys Escape
gone '^フォント$'
keys alt+e l

keys alt+h a
shoot about '^バージョン情報$'
keys Escape
gone '^バージョン情報$'

keys alt+h c
shoot help '^ヘルプ$'
xdotool windowactivate --sync "$(window '^ヘルプ$')" 2>/dev/null || true
keys Escape
gone '^ヘルプ$'
xdotool windowactivate --sync "$designer" 2>/dev/null || true
sleep 0.5

# Last, as it changes the certificate: the vertical sample, with its frame in
# place of the school's own picture.
keys alt+e s v
if window '^ツバサ$' >/dev/null 2>&1; then keys Return; fi # 背景画像を認証状の枠に替えますか: はい
sleep 1
shoot designer-portrait '^ツバサ \['
