#!/usr/bin/env bash
# Cross-builds the headless part (engine, game, scenes and their tests; no
# window or sound device) for 64-bit ARM (aarch64) and 32-bit ARM (armhf)
# with Debian's cross toolchains and the multiarch libraries that
# scripts/install-deps.sh installs, and runs its tests under qemu-user.
# The programs run through binfmt_misc, with the target's own loader and
# libraries from the multiarch folders (qemu's -L with Debian's arm64 libc
# hangs in pthread_create); tests that start the game's binary need binfmt
# anyway. Both builds share one toolchain file (cmake/toolchains) and the
# packaged GoogleTest of their architecture.
# ZALVORA_CROSS_TESTS, a ctest -R pattern, runs only the matching tests.
# Called by scripts/test.sh; runs on its own too (after install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZALVORA_JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

# qemu-user-static registers itself with binfmt_misc when that is mounted,
# which a container may not have done at boot.
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
  if ! "${SUDO[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"; then
    echo "test-cross: binfmt_misc is not mounted and cannot be: ARM programs cannot run here" >&2
    exit 1
  fi
fi
for emulator in qemu-aarch64 qemu-arm; do
  if [ ! -e "$binfmt/$emulator" ] && ! "${SUDO[@]}" update-binfmts --enable "$emulator"; then
    echo "test-cross: cannot register $emulator with binfmt_misc (package qemu-user-static)" >&2
    exit 1
  fi
done

filter=()
if [ -n "${ZALVORA_CROSS_TESTS:-}" ]; then filter=(-R "$ZALVORA_CROSS_TESTS"); fi

for arch in aarch64 armhf; do
  case $arch in
    aarch64) triple=aarch64-linux-gnu ;;
    armhf) triple=arm-linux-gnueabihf ;;
  esac
  dir=build-cross-$arch
  echo "test-cross: $triple in $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triple.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZALVORA_DESKTOP=OFF -DZALVORA_BENCH=OFF -DZALVORA_WERROR=ON
  cmake --build "$dir"
  # A first program run with a bound: an emulator that hangs fails here, clearly.
  if ! timeout 120 "$dir/tests/test_app" --gtest_brief=1 >/dev/null; then
    echo "test-cross: $dir/tests/test_app does not run under qemu (binfmt_misc)" >&2
    exit 1
  fi
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${filter[@]}"
done
