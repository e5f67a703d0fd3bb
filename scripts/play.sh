#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it.
# Extra arguments go to the game, e.g. scripts/play.sh --play normal
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZALVORA_TESTS=OFF
cmake --build build-release --target zalvora
exec ./build-release/zalvora "$@"
