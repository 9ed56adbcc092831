#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-fuzz and runs one of them:
#
#   scripts/fuzz.sh TARGET [SECONDS] [more libFuzzer options]
#
# TARGET is settings, datafile, layout, picture or roster; SECONDS defaults to 600.
# The stored corpus tests/fuzz/TARGET seeds the run; what the run finds goes
# to build-fuzz/corpus/TARGET, and an input that breaks the target to
# build-fuzz/crashes/. Not part of CI: the ordinary test run replays the
# stored corpus (fuzz_corpus_* tests).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?"usage: $0 settings|datafile|layout|picture|roster [seconds] [libFuzzer options]"}
seconds=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))

packages=(clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSUBASA_FUZZ=ON -DTSUBASA_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "fuzz_$target"

mkdir -p "build-fuzz/corpus/$target" build-fuzz/crashes
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0}
# The targets save files after every input: on a memory-backed folder
# syncing them costs nothing, which triples the speed.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}
exec "build-fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
  -rss_limit_mb=3072 -dict="tests/fuzz/$target.dict" -artifact_prefix="build-fuzz/crashes/$target-" "$@" \
  "build-fuzz/corpus/$target" "tests/fuzz/$target"
