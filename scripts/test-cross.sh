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
#
# By default the test programs whose results hang on the CPU's arithmetic
# and on seeded draws are built and run: physics, transforms and draws,
# animation, the synthesiser, particles, the game's rules and the seeded
# matches and beach scenes. The interface, store, overlay, ads and helper
# programs run in the native builds only; under qemu they would about
# double this stage on CI's two cores. ZALVORA_CROSS_PROGRAMS=all builds and
# runs every test program (or give a list of program names).
# Called by scripts/test.sh; runs on its own too (after install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZALVORA_JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

programs=(${ZALVORA_CROSS_PROGRAMS:-test_platform_core test_platform_physics test_platform_animation
  test_platform_audio test_platform_render test_game test_game_misc test_content})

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

for arch in aarch64 armhf; do
  case $arch in
    aarch64) triple=aarch64-linux-gnu ;;
    armhf) triple=arm-linux-gnueabihf ;;
  esac
  dir=build-cross-$arch
  echo "test-cross: $triple in $dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/$triple.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZALVORA_DESKTOP=OFF -DZALVORA_BENCH=OFF -DZALVORA_WERROR=ON
  if [ "${programs[*]}" = all ]; then
    cmake --build "$dir"
    labels=()
    probe=$dir/tests/test_platform_core
  else
    cmake --build "$dir" --target "${programs[@]}"
    labels=(-L "^($(IFS='|'; echo "${programs[*]}"))\$")
    probe=$dir/tests/${programs[0]}
  fi
  # One program run with a bound first: an emulator that hangs fails here, clearly.
  if ! timeout 120 "$probe" --gtest_list_tests >/dev/null; then
    echo "test-cross: $probe does not run under qemu (binfmt_misc)" >&2
    exit 1
  fi
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${labels[@]}"
done
