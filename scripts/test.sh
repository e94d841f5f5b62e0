#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then again optimised, under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the audio tests under ThreadSanitizer (the one place where a
# real-time thread shares state with the main thread). Exit code = result.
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

if [ "${QUORVA_RELEASE:-1}" = "1" ]; then
  # Once optimised too, as the app and the benchmarks are built: the optimiser may remove what a
  # test relies on.
  cmake -S . -B "$build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVA_BUILD_TESTS=ON \
    -DQUORVA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build-release" --parallel "$jobs"
  ctest --test-dir "$build-release" --output-on-failure --parallel "$jobs" --timeout 300
fi

if [ "${QUORVA_SANITIZE:-1}" = "1" ]; then
  sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
  cmake -S . -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVA_BUILD_TESTS=ON \
    -DQUORVA_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
  cmake --build "$build-sanitize" --parallel "$jobs"
  # Qt keeps some allocations for the life of the process: leaks are not what this run looks for.
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$build-sanitize" --output-on-failure --parallel "$jobs" --timeout 600
fi

if [ "${QUORVA_TSAN:-1}" = "1" ]; then
  # Only the audio tests: their I/O threads run freely while the main thread changes the levels.
  tsan="-fsanitize=thread -fno-omit-frame-pointer"
  cmake -S . -B "$build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVA_BUILD_TESTS=ON \
    -DQUORVA_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="$tsan" -DCMAKE_EXE_LINKER_FLAGS="$tsan" >/dev/null
  cmake --build "$build-tsan" --parallel "$jobs" --target test_audio
  # The galleries ("Looks/") draw pages and alerts, which Qt's raster engine splits over its own
  # threads; Qt is not built with ThreadSanitizer, so their locks go unseen. They share nothing with
  # the audio threads and run in every other stage.
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/tsan.supp" LANG=C.UTF-8 \
    "$build-tsan/tests/test_audio" --gtest_brief=1 --gtest_filter='-Looks/*'
fi
