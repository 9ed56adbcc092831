#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds
# ツバサ into ./build. Safe to run again: installed packages are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins qt6-translations-l10n libqt6svg6 qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-noto-cjk fonts-ipafont-mincho fonts-ipafont-gothic fonts-kouzan-mouhitsu fontconfig
  libqpdf-dev zlib1g-dev poppler-utils perl
  xvfb openbox xdotool x11-utils x11-xserver-utils imagemagick
  libicu-dev libharfbuzz-dev libfontconfig-dev
  cups printer-driver-cups-pdf
  dpkg-dev lintian appstream desktop-file-utils shared-mime-info groff-base
  clang-format-14
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A print queue writing PDF files (cups-pdf), for the test of printing
# through a real queue. Nothing here is needed to build or run the
# program: a machine where the scheduler cannot run just skips that test.
setup_pdf_queue() {
  local sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo -n"
  command -v lpstat >/dev/null || return 0
  if ! timeout 10 lpstat -r 2>/dev/null | grep -q 'is running'; then
    $sudo /usr/sbin/cupsd 2>/dev/null || { echo "note: the print scheduler (cupsd) could not be started"; return 0; }
    for _ in $(seq 50); do timeout 10 lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.2; done
  fi
  timeout 10 lpstat -v 2>/dev/null | grep -q 'cups-pdf:' && return 0
  local ppd
  ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -1)
  [ -n "$ppd" ] || { echo "note: no cups-pdf PPD found; no PDF print queue"; return 0; }
  timeout 30 $sudo lpadmin -p TsubasaPDF -E -v cups-pdf:/ -P "$ppd" 2>/dev/null \
    || echo "note: the PDF print queue could not be added"
}
setup_pdf_queue

# scripts/package.sh builds in a folder of its own.
[ -z "${TSUBASA_SETUP_ONLY:-}" ] || exit 0
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake --build build
