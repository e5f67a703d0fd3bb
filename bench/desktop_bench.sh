#!/usr/bin/env bash
# Desktop figures under Xvfb at 1280 x 800, the game beside a bare SDL2 +
# OpenGL program that only clears and swaps, both built in this run (Release):
#   start-up to the first presented frame   aim: game <= 1.5 x bare
#   median work time of a frame             aim: game <= 3 x bare
#   peak memory                             aim: game <= 1.25 x bare
# Usage: bench/desktop_bench.sh [FRAMES] [RUNS] [-- extra game arguments]
# Default game arguments play a match (--play normal) when the build has it.
set -euo pipefail
cd "$(dirname "$0")/.."
FRAMES=${1:-300}
RUNS=${2:-5}
shift $(( $# >= 2 ? 2 : $# )) || true
[ "${1:-}" = "--" ] && shift
BUILD=build-desk-rel
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZALVORA_SANITIZE=OFF -DZALVORA_DESKTOP=ON >/dev/null
cmake --build "$BUILD" --target zalvora >/dev/null
c++ -O2 -std=c++20 bench/desktop_bare.cpp -o "$BUILD/desktop_bare" $(pkg-config --cflags --libs sdl2 epoxy)

GAME_ARGS=("$@")
if [ ${#GAME_ARGS[@]} -eq 0 ] && "$BUILD/zalvora" --help | grep -q -- "--play"; then
  GAME_ARGS=(--play normal)
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export ALSOFT_DRIVERS=null   # the same silent device on every machine
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { awk -v k="$1" '$1==k {print $2}' "$2"; }

for i in $(seq 1 "$RUNS"); do
  xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD/desktop_bare" "$FRAMES" "$TMP/bare-$i.txt"
  xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD/desktop_bare" "$FRAMES" "$TMP/tri-$i.txt" triangle
  xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD/zalvora" --data-dir "$TMP/data-$i" --frames "$FRAMES" \
    --stats "$TMP/game-$i.txt" "${GAME_ARGS[@]}" 2>"$TMP/game-$i.log"
done

printf "%-22s %10s %10s %8s %8s %14s\n" "median of $RUNS runs" "bare" "game" "ratio" "aim" "bare+triangle"
for k in first_frame_ms frame_ms_median peak_rss_kib; do
  b=$(for i in $(seq 1 "$RUNS"); do field $k "$TMP/bare-$i.txt"; done | median)
  g=$(for i in $(seq 1 "$RUNS"); do field $k "$TMP/game-$i.txt"; done | median)
  t=$(for i in $(seq 1 "$RUNS"); do field $k "$TMP/tri-$i.txt"; done | median)
  case $k in first_frame_ms) aim=1.5;; frame_ms_median) aim=3;; peak_rss_kib) aim=1.25;; esac
  printf "%-22s %10.2f %10.2f %8.2f %8s %14.2f\n" "$k" "$b" "$g" "$(awk -v g="$g" -v b="$b" 'BEGIN { print (b > 0 ? g / b : 0) }')" "<= $aim" "$t"
done
echo "game arguments: ${GAME_ARGS[*]:-(none: splash and menu)}"
