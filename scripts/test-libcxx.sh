#!/usr/bin/env bash
# Builds everything with clang and libc++ (the C++ library the Android NDK
# ships) with clang's warnings as errors, and runs every test: a seeded game
# must give the same results with either C++ library, and clang warns where
# GCC does not. GoogleTest is built from Debian's sources here, since the
# installed one is built for libstdc++. Called by scripts/test.sh; runs on its
# own too (after scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZALVORA_JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

cmake -S . -B build-libcxx -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS=-stdlib=libc++ \
  -DZALVORA_GTEST_SOURCE=/usr/src/googletest -DZALVORA_WERROR=ON -DZALVORA_BENCH=OFF
cmake --build build-libcxx
ctest --test-dir build-libcxx --output-on-failure -j "$jobs"
