#!/usr/bin/env bash
# The Debian package of this build tree, as scripts/package.sh makes it:
# built with CPack, its control data and its file list checked, opened into
# a scratch root with dpkg-deb, its desktop files validated there, the
# program started from there, and lintian's verdict (no errors) when lintian
# is installed. Skips (77) without the Debian packaging tools.
#   package_check.sh BUILD_DIR VERSION TEST_DATA_DIR
set -u
build=$1 version=$2 data=$3
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
check() { local what=$1; shift; if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; failures=$((failures + 1)); fi; }
fail() { echo "FAIL - $*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" > "$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }
deb=$tmp/out/tsubasa_${version}_amd64.deb
[ -f "$deb" ] || { ls "$tmp/out"; fail "no tsubasa_${version}_amd64.deb"; }
echo "     $(basename "$deb"): $(stat -c %s "$deb") bytes"

# ---- control data
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends > "$tmp/control"
field() { dpkg-deb -f "$deb" "$1"; }
check "Package: tsubasa" test "$(field Package)" = tsubasa
check "Version: $version" test "$(field Version)" = "$version"
check "Architecture: amd64" test "$(field Architecture)" = amd64
depends=$(field Depends)
echo "     Depends: $depends"
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 libqpdf29 \
               libharfbuzz0b libicu72 qt6-translations-l10n fonts-noto-cjk fonts-ipafont-mincho fonts-ipafont-gothic; do
  check "depends on $package" grep -qE "(^|, )${package%29}[0-9a-z.+-]*( \(|,|$)" <<<"$depends"
done

# ---- the files: all under /usr, and exactly those the program needs
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sed 's#^\./#/#' | sort > "$tmp/files"
check "every file under /usr, none in /usr/local" bash -c "! grep -v '^/usr/' '$tmp/files' && ! grep -q '^/usr/local/' '$tmp/files'"
expected=(
  /usr/bin/tsubasa
  /usr/share/applications/tsubasa.desktop
  /usr/share/mime/packages/tsubasa.xml
  /usr/share/metainfo/org.example.tsubasa.metainfo.xml
  /usr/share/man/man1/tsubasa.1.gz
  /usr/share/doc/tsubasa/copyright
  /usr/share/doc/tsubasa/changelog.gz
  /usr/share/tsubasa/help.html
  /usr/share/tsubasa/IniFont.tsb
  /usr/share/tsubasa/frames/frame-landscape.svg
  /usr/share/tsubasa/frames/frame-portrait.svg
  /usr/share/icons/hicolor/scalable/apps/tsubasa.svg
  /usr/share/icons/hicolor/scalable/mimetypes/application-x-tsubasa-meb.svg
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/tsubasa.png"
             "/usr/share/icons/hicolor/${size}x${size}/mimetypes/application-x-tsubasa-meb.png")
done
for f in "${expected[@]}"; do
  check "$f" grep -qx "$f" "$tmp/files"
done
manual=$(grep -c '^/usr/share/tsubasa/manual/.*\.png$' "$tmp/files")
check "the manual's pictures ($manual)" test "$manual" -gt 0
printf '%s\n' "${expected[@]}" | sort > "$tmp/expected"
grep -v '^/usr/share/tsubasa/manual/' "$tmp/files" > "$tmp/listed"
check "no other file (tests, tools, build files)" diff "$tmp/expected" "$tmp/listed"
check "files owned by root" bash -c "dpkg-deb -c '$deb' | awk '{ print \$2 }' | sort -u | grep -qx 'root/root'"

# ---- opened into a scratch root
root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
every_picture_installed() {
  local picture
  while read -r picture; do [ -f "$root/usr/share/tsubasa/$picture" ] || { echo "missing $picture"; return 1; }; done \
    < <(grep -o 'src="[^"]*"' "$root/usr/share/tsubasa/help.html" | sed 's/^src="//; s/"$//')
}
check "every picture of the manual" every_picture_installed
check "the default layout is the shipped one" cmp -s "$root/usr/share/tsubasa/IniFont.tsb" "$data/../../resources/IniFont.tsb"
check "the program is stripped" bash -c "! readelf -S '$root/usr/bin/tsubasa' | grep -q '\.debug_info'"
if command -v desktop-file-validate >/dev/null; then
  check "desktop-file-validate" desktop-file-validate "$root/usr/share/applications/tsubasa.desktop"
fi
if command -v appstreamcli >/dev/null; then
  check "appstreamcli validate" appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.tsubasa.metainfo.xml"
fi
man_warnings() { zcat "$root/usr/share/man/man1/tsubasa.1.gz" | preconv | groff -man -Tutf8 -ww -z 2>&1; }
if command -v groff >/dev/null && command -v preconv >/dev/null; then
  check "the manual page reads without warnings" test -z "$(man_warnings)"
fi

# The program of the package starts from its own folders, with no display.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/.local/share XDG_CONFIG_HOME=$tmp/home/.config
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset TSUBASA_HOME DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
check "tsubasa --version" test "$("$root/usr/bin/tsubasa" --version)" = "tsubasa $version"
"$root/usr/bin/tsubasa" --export-pdf "$tmp/out.pdf" --data "$data/data_example.meb" 2> "$tmp/export.log"
check "the packaged program exports a PDF" test -s "$tmp/out.pdf"
check "with no warning (its default layout found)" test ! -s "$tmp/export.log"

if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 --display-info "$deb" > "$tmp/lintian.log" 2>&1
  sed 's/^/     lintian: /' "$tmp/lintian.log"
  check "lintian: no errors" bash -c "! grep -q '^E:' '$tmp/lintian.log'"
else
  echo "     (lintian is not installed: not run)"
fi
echo "$failures failure(s)"
test "$failures" -eq 0
