#!/usr/bin/env bash
# Desktop figures under Xvfb at 1280 x 800, the game beside two yardsticks
# built in this run (Release) and run interleaved with it, so that all share
# the load of the moment (compare the ratios, not the times):
#   bare      a bare SDL2 + OpenGL program that only clears and swaps
#   triangle  the same drawing one textured triangle (the first shader alone
#             costs a software rasterizer about 20 MB and some start-up)
#   match     the game, straight into a match (--play normal)
#   menu      the game at its main menu (--menu)
# Each round runs every program with a warm shader cache (primed by one
# run before the rounds: the driver's cache, and the game's own program
# binaries in its data folder) and once more with both empty (a player's
# first launch). Figures are medians over the rounds:
#   first frame   exec to the first presented frame, warm and cold cache
#   frame         work time of a frame, pacing sleep left out: median, p99
#   CPU / frame   the whole process's CPU time (a software rasterizer's
#                 threads included) over the frames, per frame
#   peak memory   VmHWM
# Aims: first frame warm <= 1.25 x bare, cold <= 2 x bare; match and menu
# frames <= 2 x triangle; peak memory <= 1.15 x triangle; one physics step
# <= 1.5 x a bare Bullet world.
# Usage: bench/desktop_bench.sh [FRAMES] [RUNS] [-- extra game arguments]
# BUILD names the build folder (default build-desk-rel).
# Extra game arguments go to both game runs (e.g. -- --no-aa).
# BEFORE=path/to/another/zalvora also runs that binary (match, warm) in the
# same rounds (e.g. a build of an earlier commit), so before and after share
# the load.
set -euo pipefail
cd "$(dirname "$0")/.."
FRAMES=${1:-300}
RUNS=${2:-5}
shift $(( $# >= 2 ? 2 : $# )) || true
[ "${1:-}" = "--" ] && shift
BUILD=${BUILD:-build-desk-rel}
JOBS=(${ZALVORA_JOBS:+-j "$ZALVORA_JOBS"})  # ZALVORA_JOBS caps the build, as in scripts/test.sh
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZALVORA_SANITIZE=OFF -DZALVORA_DESKTOP=ON >/dev/null
cmake --build "$BUILD" ${JOBS[@]+"${JOBS[@]}"} --target zalvora >/dev/null
c++ -O2 -std=c++20 bench/desktop_bare.cpp -o "$BUILD/desktop_bare" $(pkg-config --cflags --libs sdl2 epoxy)
BEFORE=${BEFORE:-}
EXTRA=("$@")

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export ALSOFT_DRIVERS=null   # the same silent device on every machine
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { awk -v k="$1" '$1==k {print $2}' "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
xrun() { bash scripts/with-xvfb.sh --screen 1280x800x24 "$@"; }

# One run of a program: NAME is the figures' file stem, CACHE the shader
# cache folder (Mesa's), the rest the command with FRAMES and the stats file
# standing for themselves.
run() {
  local name=$1 cache=$2; shift 2
  case $1 in
    bare) MESA_SHADER_CACHE_DIR="$cache" xrun "$BUILD/desktop_bare" "$FRAMES" "$TMP/$name.txt" ;;
    tri) MESA_SHADER_CACHE_DIR="$cache" xrun "$BUILD/desktop_bare" "$FRAMES" "$TMP/$name.txt" triangle ;;
    *) local bin=$1; shift
       rm -rf "$TMP/data-$name"
       # A warm run starts with the programs its priming run kept.
       local seed="$TMP/data-prime-${name%%-warm-*}/shaders"
       if [ "$cache" = "$WARM" ] && [ "$name" != "${name%%-warm-*}" ] && [ -d "$seed" ]; then
         mkdir -p "$TMP/data-$name" && cp -r "$seed" "$TMP/data-$name/"
       fi
       MESA_SHADER_CACHE_DIR="$cache" xrun "$bin" --data-dir "$TMP/data-$name" --frames "$FRAMES" \
         --stats "$TMP/$name.txt" "$@" ${EXTRA[@]+"${EXTRA[@]}"} 2>"$TMP/$name.log" >/dev/null ;;
  esac
}
PROGRAMS=(bare tri match menu)
[ -n "$BEFORE" ] && PROGRAMS+=(before)
command_of() {
  case $1 in
    bare|tri) echo "$1" ;;
    match) echo "$BUILD/zalvora --play normal" ;;
    menu) echo "$BUILD/zalvora --menu" ;;
    before) echo "$BEFORE --play normal" ;;
  esac
}
WARM="$TMP/cache-warm"
mkdir -p "$WARM"
for p in "${PROGRAMS[@]}"; do run "prime-$p" "$WARM" $(command_of "$p"); done
for i in $(seq 1 "$RUNS"); do
  for p in "${PROGRAMS[@]}"; do
    run "$p-warm-$i" "$WARM" $(command_of "$p")
    run "$p-cold-$i" "$TMP/cache-cold-$p-$i" $(command_of "$p")
  done
done

med() { for i in $(seq 1 "$RUNS"); do field "$1" "$TMP/$2-$i.txt"; done | median; }
# The median of the rounds' own ratios: each round's programs ran side by side.
medratio() {
  for i in $(seq 1 "$RUNS"); do ratio "$(field "$1" "$TMP/$2-$i.txt")" "$(field "$1" "$TMP/$3-$i.txt")"; echo; done | median
}
printf "median of %d rounds, %d frames a run; ratios: median of the rounds' ratios\n" "$RUNS" "$FRAMES"
printf "%-22s %9s %9s %9s %9s %7s %7s %7s %7s  %s\n" "figure" "bare" "triangle" "match" "menu" \
  "m/bare" "m/tri" "menu/b" "menu/t" "aim"
row() {  # label, field, cache, aim
  local b t g u
  b=$(med "$2" "bare-$3"); t=$(med "$2" "tri-$3"); g=$(med "$2" "match-$3"); u=$(med "$2" "menu-$3")
  printf "%-22s %9.2f %9.2f %9.2f %9.2f %7s %7s %7s %7s  %s\n" "$1" "$b" "$t" "$g" "$u" \
    "$(medratio "$2" "match-$3" "bare-$3")" "$(medratio "$2" "match-$3" "tri-$3")" \
    "$(medratio "$2" "menu-$3" "bare-$3")" "$(medratio "$2" "menu-$3" "tri-$3")" "$4"
}
row "first frame ms, warm" first_frame_ms warm "<= 1.25 x bare"
row "first frame ms, cold" first_frame_ms cold "<= 2 x bare"
row "frame ms, median" frame_ms_median warm "<= 2 x triangle"
row "frame ms, p99" frame_ms_p99 warm ""
row "CPU ms / frame" cpu_ms_per_frame warm ""
row "peak memory KiB" peak_rss_kib warm "<= 1.15 x triangle"
if [ -n "$BEFORE" ]; then
  printf "%-22s %9s %9s\n" "before (match)" "before" "/match"
  for k in first_frame_ms frame_ms_median frame_ms_p99 cpu_ms_per_frame peak_rss_kib; do
    if [ -z "$(field "$k" "$TMP/before-warm-1.txt")" ]; then
      printf "%-22s %9s\n" "$k" "n/a"  # a build that did not write this figure yet
    else
      printf "%-22s %9.2f %9s\n" "$k" "$(med $k before-warm)" "$(medratio $k before-warm match-warm)"
    fi
  done
fi
# What the game chose (render scale, samples), from its log.
grep -h -m1 -E '^render scale' "$TMP/match-warm-1.log" || true
echo "extra game arguments: ${EXTRA[*]:-(none)}"

# The physics step against a bare Bullet world with the same bodies: at
# rest, moving slowly, and at a kick's speed (where the sweep works).
if cmake --build "$BUILD" ${JOBS[@]+"${JOBS[@]}"} --target physics_bench >/dev/null 2>&1; then
  "$BUILD/bench/physics_bench" --benchmark_filter='BM_(BareBullet|Physics)Step' --benchmark_min_time=0.5 \
    --benchmark_format=csv 2>/dev/null >"$TMP/physics.csv" || true
  cpu() { awk -F, -v n="\"$1\"" '$1==n {print $4}' "$TMP/physics.csv"; }
  for kind in Resting Moving Kick; do
    g=$(cpu "BM_PhysicsStep$kind"); b=$(cpu "BM_BareBulletStep$kind")
    [ -n "$g" ] && [ -n "$b" ] && printf "%-16s %10s us bare Bullet %10s us game %9s x  aim <= 1.5\n" \
      "physics $kind" "$b" "$g" "$(ratio "$g" "$b")"
  done
fi
