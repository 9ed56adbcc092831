#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a desktop
# would see it: the files where Linux desktops look for them, the program
# starting (offscreen) and keeping its own files in the per-user folder, and
# its windows finding the installed manual.
#   install_check.sh BUILD_DIR PROBE_PROGRAM TEST_DATA_DIR
set -euo pipefail
build=$1 probe=$2 data=$3
tmp=$(mktemp -d)
pid=""
cleanup() { [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }

for f in bin/tsubasa share/applications/tsubasa.desktop share/tsubasa/help.html share/tsubasa/IniFont.tsb \
         share/tsubasa/frames/frame-landscape.svg share/tsubasa/frames/frame-portrait.svg \
         share/icons/hicolor/scalable/apps/tsubasa.svg; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/tsubasa.png
  [ -s "$png" ] || fail "no ${size}px program icon"
  # PNG width and height: big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "${size}px icon is ${w}x${h}"
done

# Every picture the manual shows is installed beside it.
while read -r picture; do
  [ -f "$prefix/share/tsubasa/$picture" ] || fail "manual picture $picture is not installed"
done < <(grep -o 'src="[^"]*"' "$prefix/share/tsubasa/help.html" | sed 's/^src="//; s/"$//')

entry=$prefix/share/applications/tsubasa.desktop
for line in 'Type=Application' 'Name=Tsubasa' 'Name\[ja\]=ツバサ' 'Exec=tsubasa %f' 'Icon=tsubasa' 'MimeType=application/x-tsubasa-meb;'; do
  grep -qx "$line" "$entry" || fail "desktop entry lacks $line"
done
grep -q '^Categories=\(.*;\)\?Office;' "$entry" || fail "desktop entry is not in the Office category"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry" || fail "desktop entry"; fi

# The default layout shipped is the one of the source tree, which has room for
# the longest posts and names (the built-in places, used only when no layout
# file can be read, have not).
cmp -s "$prefix/share/tsubasa/IniFont.tsb" "$data/../../resources/IniFont.tsb" || fail "IniFont.tsb differs from resources/IniFont.tsb"

# The installed program starts and keeps its files in the per-user folder.
unset TSUBASA_HOME
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/.local/share XDG_CONFIG_HOME=$tmp/home/.config
export XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$prefix/bin/tsubasa" > "$tmp/program.log" 2>&1 & pid=$!
sleep 3
kill -0 "$pid" 2>/dev/null || { cat "$tmp/program.log"; fail "the installed program did not keep running"; }
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""
[ -d "$XDG_DATA_HOME/tsubasa" ] || fail "no per-user folder $XDG_DATA_HOME/tsubasa"
[ ! -e "$prefix/bin/tsubasa.ini" ] && [ ! -e "$prefix/bin/NowFont.tsb" ] || fail "wrote beside the installed program"

# The export finds the installed default layout as the designer does: with
# no current layout of the user's, an installed IniFont.tsb too large to read
# is named in the export's warning.
rm -f "$XDG_DATA_HOME/tsubasa/NowFont.tsb"
cp "$prefix/share/tsubasa/IniFont.tsb" "$tmp/IniFont.tsb"
truncate -s 5M "$prefix/share/tsubasa/IniFont.tsb"
"$prefix/bin/tsubasa" --export-pdf "$tmp/out.pdf" --data "$data/data_example.meb" 2> "$tmp/export.log" \
  || { cat "$tmp/export.log"; fail "the installed export"; }
grep -q 'IniFont.tsb' "$tmp/export.log" || { cat "$tmp/export.log"; fail "the export did not read the installed IniFont.tsb"; }
cp "$tmp/IniFont.tsb" "$prefix/share/tsubasa/IniFont.tsb"

# The windows of the installed copy find its manual.
cp "$probe" "$prefix/bin/"
"$prefix/bin/$(basename "$probe")"
echo "install check passed"
