#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Exit code = result.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/setup.sh
bash scripts/check-layers.sh

build=${QUORVA_BUILD_DIR:-build}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVA_BUILD_TESTS=ON -DQUORVA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300

if [ "${QUORVA_SANITIZE:-1}" = "1" ]; then
  sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
  cmake -S . -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVA_BUILD_TESTS=ON \
    -DQUORVA_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
  cmake --build "$build-sanitize" --parallel "$jobs"
  # Qt keeps some allocations for the life of the process: leaks are not what this run looks for.
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$build-sanitize" --output-on-failure --parallel "$jobs" --timeout 600
fi
