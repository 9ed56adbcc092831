#!/usr/bin/env bash
# Builds the Debian package of ツバサ, tsubasa_VERSION_amd64.deb, in the
# current folder: installs what is missing (scripts/setup.sh), builds the
# program in Release in ./build-package (no tests) and packs it with CPack.
# Install it with `sudo apt install ./tsubasa_*.deb`, remove it with
# `sudo apt remove tsubasa`.
set -euo pipefail
cd "$(dirname "$0")/.."
TSUBASA_SETUP_ONLY=1 ./scripts/setup.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSUBASA_BUILD_TESTS=OFF -DTSUBASA_BUILD_BENCH=OFF
cmake --build build-package
(cd build-package && cpack -G DEB)
cp build-package/tsubasa_*_amd64.deb .
ls -l tsubasa_*_amd64.deb
if command -v lintian >/dev/null; then
  lintian --display-info tsubasa_*_amd64.deb || true
fi
