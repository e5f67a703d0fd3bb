#!/usr/bin/env bash
# Installs what is missing, builds everything (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test through CTest. Also
# builds the Release configuration with its tests and benchmarks and runs
# the tests again: the optimiser warns, and faults, where the Debug build
# does not. Warnings are errors in both. Last, the stored records' fuzz target (clang, libFuzzer
# and the sanitizers) runs a fixed number of inputs from its seed corpus.
# Then, each in a script of its own: every test built with clang and libc++,
# the headless tests cross-built for aarch64 and armhf and run under qemu,
# and the Android package's checks.
set -euo pipefail
cd "$(dirname "$0")/.."
# ZALVORA_JOBS caps the parallel builds and tests (a shared machine); all cores by default.
jobs=${ZALVORA_JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

# Each stage's wall time, so a slow run says where its time went.
stage_start=$SECONDS
stage() {
  echo "test.sh: $1 took $((SECONDS - stage_start)) s (total $SECONDS s)"
  stage_start=$SECONDS
}

# --- Packages -----------------------------------------------------------------
bash scripts/install-deps.sh
stage "the packages"

# --- Debug with the sanitizers, and Release (compiled, not run) ---------------
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZALVORA_SANITIZE=ON -DZALVORA_WERROR=ON
cmake --build build-test
cmake -S . -B build-test-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZALVORA_WERROR=ON \
  -DZALVORA_TESTS=ON -DZALVORA_BENCH=ON
cmake --build build-test-release
stage "the Debug and Release builds"

# --- Every test, in the Debug build -------------------------------------------
# Each case has a time limit (CTest's, and a shorter one for each run of the
# game binary), and none needs more than SDL's offscreen driver or a private
# Xvfb it starts itself.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir build-test --output-on-failure -j "$jobs"
stage "the Debug tests"
# And once more optimised: some faults show only there (a compiler's
# coroutine frame, an overflow inside an uninstrumented system library).
ctest --test-dir build-test-release --output-on-failure -j "$jobs"
stage "the Release tests"

# --- The stored records' fuzz target ------------------------------------------
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
  -DCMAKE_CXX_COMPILER=clang++-14 -DZALVORA_FUZZ=ON -DZALVORA_TESTS=OFF -DZALVORA_BENCH=OFF -DZALVORA_DESKTOP=OFF
cmake --build build-fuzz --target records_fuzz
fuzz_new=$(mktemp -d)  # what the run finds beyond the seeds; the seeds stay as they are
trap 'rm -rf "$fuzz_new"' EXIT
if ! build-fuzz/records_fuzz -runs=5000 -seed=1 -max_len=4096 -timeout=10 -artifact_prefix=build-fuzz/ "$fuzz_new" tests/fuzz/corpus \
    2>build-fuzz/records_fuzz.log; then
  tail -n 60 build-fuzz/records_fuzz.log
  echo "test.sh: the records fuzz target failed; the input is in build-fuzz/ (crash-*)" >&2
  exit 1
fi
stage "the fuzz target"

# ---- the same results with libc++ and on ARM; the Android package ----------
bash scripts/test-libcxx.sh
stage "the libc++ build and tests"
bash scripts/test-cross.sh
stage "the ARM builds and tests"
bash scripts/test-android.sh
stage "the Android checks"
