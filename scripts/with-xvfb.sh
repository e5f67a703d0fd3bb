#!/usr/bin/env bash
# Runs a command on a private X server: Xvfb picks a free display itself
# (-displayfd writes its number once it takes clients), the command runs
# with DISPLAY set to it, and the server is ended by its PID afterwards,
# also when the command fails. Parallel runs never share a display.
# Usage: scripts/with-xvfb.sh [--screen WxHxD] COMMAND [ARGS...]
# The command's exit code is the script's.
set -euo pipefail
screen=1280x800x24
if [ "${1:-}" = "--screen" ]; then
  screen=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--screen WxHxD] COMMAND [ARGS...]" >&2; exit 2; }

dir=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
# The read ends at the number's newline, or at end of file if Xvfb exits.
if ! read -r -t 30 display <"$dir/display" || [ -z "$display" ]; then
  echo "with-xvfb: Xvfb reported no display within 30 s:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
