#!/usr/bin/env bash
# Set up, build and run every test through CTest (./build); then build the
# tests again with AddressSanitizer and UndefinedBehaviorSanitizer, leak
# checking on, and run them all there (./build-asan). Any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
(cd build && ctest --output-on-failure -j"$(nproc)" --no-tests=error)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSUBASA_SANITIZE=ON -DTSUBASA_BUILD_BENCH=OFF
cmake --build build-asan
# Qt and the libraries under it are not built with the sanitizers; the
# suppressions file says which of their leaks are let pass, and why.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
(cd build-asan && ctest --output-on-failure -j"$(nproc)" --no-tests=error)
