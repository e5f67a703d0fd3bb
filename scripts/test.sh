#!/usr/bin/env bash
# Installs what is missing, builds everything (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test through CTest. Also
# compiles the Release configuration with its tests and benchmarks, without
# running them: the optimiser warns where the Debug build does not. Warnings
# are errors in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZALVORA_SANITIZE=ON -DZALVORA_WERROR=ON
cmake --build build-test
cmake -S . -B build-test-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZALVORA_WERROR=ON \
  -DZALVORA_TESTS=ON -DZALVORA_BENCH=ON
cmake --build build-test-release
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
