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
#   xdotool key ctrl+space                       # Mozc on (ひらがな) / off
#   xdotool type yamada; xdotool key space Return # compose, convert, commit
#   import -window root /tmp/shot.png            # a screenshot (imagemagick)
# IME_SHOT=SECONDS takes a screenshot every that many seconds into the log folder.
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
  exec sudo -u "$user" -H env IME_DISPLAY="$display" IME_LOG="$logs" IME_SHOT="${IME_SHOT:-}" \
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
ibus-daemon --xim --replace --panel=disable --verbose >"$logs/ibus.log" 2>&1 &
pids+=($!)
wait_for ibus list-engine
ibus engine mozc-jp >/dev/null 2>&1 || true
wait_for sh -c 'ibus engine | grep -qx mozc-jp'
echo "ibus engine: $(ibus engine)"

export TSUBASA_HOME=$home/tsubasa
mkdir -p "$TSUBASA_HOME"
echo "DISPLAY=$display; settings in $TSUBASA_HOME; logs in $logs"
"$program" "$@" >"$logs/tsubasa.log" 2>&1 &
program_pid=$!
pids+=($program_pid)
if [ -n "${IME_SHOT:-}" ]; then
  ( n=0; while kill -0 "$program_pid" 2>/dev/null; do
      sleep "$IME_SHOT"; n=$((n + 1)); import -window root "$logs/shot-$n.png" 2>/dev/null || true
    done ) &
  pids+=($!)
fi
wait "$program_pid" || true
