#!/usr/bin/env bash
# Desktop figures under Xvfb at 1280 x 800, the game beside two yardsticks
# built in this run (Release) and run interleaved with it:
#   bare      a bare SDL2 + OpenGL program that only clears and swaps
#   triangle  the same drawing one textured triangle (the first shader alone
#             costs a software rasterizer about 20 MB and some start-up)
# Aims:
#   start-up to the first presented frame   game <= 1.25 x bare
#   median work time of a frame             game <= 2 x bare
#   peak memory                             game <= 1.1 x triangle
#   one physics step, 30 static + 5 bodies  game <= 1.5 x a bare Bullet world
# Usage: bench/desktop_bench.sh [FRAMES] [RUNS] [-- extra game arguments]
# Default game arguments play a match (--play normal) when the build has it;
# "-- splash" starts the game as a player does, at the splash (no arguments).
# BEFORE=path/to/another/zalvora also runs that binary in the same rounds
# (e.g. a build of an earlier commit), so before and after share the load.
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
BEFORE=${BEFORE:-}

GAME_ARGS=("$@")
if [ "${GAME_ARGS[*]:-}" = "splash" ]; then
  GAME_ARGS=()
elif [ ${#GAME_ARGS[@]} -eq 0 ] && "$BUILD/zalvora" --help | grep -q -- "--play"; then
  GAME_ARGS=(--play normal)
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export ALSOFT_DRIVERS=null   # the same silent device on every machine
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { awk -v k="$1" '$1==k {print $2}' "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
xrun() { bash scripts/with-xvfb.sh --screen 1280x800x24 "$@"; }

for i in $(seq 1 "$RUNS"); do
  xrun "$BUILD/desktop_bare" "$FRAMES" "$TMP/bare-$i.txt"
  xrun "$BUILD/desktop_bare" "$FRAMES" "$TMP/tri-$i.txt" triangle
  xrun "$BUILD/zalvora" --data-dir "$TMP/data-$i" --frames "$FRAMES" \
    --stats "$TMP/game-$i.txt" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"} 2>"$TMP/game-$i.log"
  if [ -n "$BEFORE" ]; then
    xrun "$BEFORE" --data-dir "$TMP/before-data-$i" --frames "$FRAMES" \
      --stats "$TMP/before-$i.txt" ${GAME_ARGS[@]+"${GAME_ARGS[@]}"} 2>"$TMP/before-$i.log"
  fi
done

med() { for i in $(seq 1 "$RUNS"); do field "$1" "$TMP/$2-$i.txt"; done | median; }
printf "%-16s %10s %10s %10s %9s %9s %9s" "median of $RUNS" "bare" "triangle" "game" "/bare" "/triangle" "aim"
[ -n "$BEFORE" ] && printf " %10s %9s %9s" "before" "/bare" "/triangle"
printf "\n"
for k in first_frame_ms frame_ms_median peak_rss_kib; do
  b=$(med $k bare); t=$(med $k tri); g=$(med $k game)
  case $k in
    first_frame_ms) aim="<=1.25 bare";;
    frame_ms_median) aim="<=2 bare";;
    peak_rss_kib) aim="<=1.1 tri";;
  esac
  printf "%-16s %10.2f %10.2f %10.2f %9s %9s %9s" "$k" "$b" "$t" "$g" "$(ratio "$g" "$b")" "$(ratio "$g" "$t")" "$aim"
  if [ -n "$BEFORE" ]; then
    p=$(med $k before)
    printf " %10.2f %9s %9s" "$p" "$(ratio "$p" "$b")" "$(ratio "$p" "$t")"
  fi
  printf "\n"
done
# What the game chose on its own (render scale, anti-aliasing), from its log.
grep -h -m1 -E '^render scale' "$TMP/game-1.log" || true
echo "game arguments: ${GAME_ARGS[*]:-(none: splash and menu)}"

# The physics step against a bare Bullet world with the same bodies: at
# rest, moving slowly, and at a kick's speed (where the sweep works).
if cmake --build "$BUILD" --target physics_bench >/dev/null 2>&1; then
  "$BUILD/bench/physics_bench" --benchmark_filter='BM_(BareBullet|Physics)Step' --benchmark_min_time=0.5 \
    --benchmark_format=csv 2>/dev/null >"$TMP/physics.csv" || true
  cpu() { awk -F, -v n="\"$1\"" '$1==n {print $4}' "$TMP/physics.csv"; }
  for kind in Resting Moving Kick; do
    g=$(cpu "BM_PhysicsStep$kind"); b=$(cpu "BM_BareBulletStep$kind")
    [ -n "$g" ] && [ -n "$b" ] && printf "%-16s %10s us bare Bullet %10s us game %9s x  aim <= 1.5\n" \
      "physics $kind" "$b" "$g" "$(ratio "$g" "$b")"
  done
fi
