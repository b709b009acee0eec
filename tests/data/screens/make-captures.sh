#!/usr/bin/env bash
# Makes the window pictures of this folder again: the practice game in a
# Chromium app window under a private Xvfb with openbox, one picture per
# screen, saved by `zindy capture` (window picture, frame included).
#
#   tests/data/screens/make-captures.sh [ZINDY]
#
# ZINDY is the zindy program (default: build/bin/zindy of the checkout).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../.." && pwd)
zindy=${1:-$repo/build/bin/zindy}
[ -x "$zindy" ] || { echo "make-captures: no zindy program at $zindy" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tulo-captures.XXXXXX")
. "$repo/scripts/private-display.sh"
cleanup() {
  stop_private_display
  rm -rf "$work"
}
trap cleanup EXIT
start_private_display 1280x1024 || exit 1

# capture NAME [--size W,H] GAME-OPTIONS... [-- CLICKS...]: opens the game,
# clicks the page points X,Y given after "--", and saves NAME.png.
capture() {
  local name=$1; shift
  local args=() clicks=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  [ $# -gt 0 ] && shift && clicks=("$@")
  setsid "$repo/scripts/play-game" --log "$work/$name.log" "${args[@]}" &
  local game=$!
  local window=""
  for _ in $(seq 150); do
    window=$(xdotool search --class chromium 2>/dev/null | tail -n1 || true)
    [ -n "$window" ] && grep -q '"ev":"screen"' "$work/$name.log" 2>/dev/null && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "make-captures: no game window for $name" >&2; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 1
  for c in "${clicks[@]}"; do
    xdotool mousemove --window "$window" "${c%,*}" "${c#*,}" click 1
    sleep 0.3
  done
  xdotool mousemove 1270 1010  # no hover shade in the picture
  sleep 0.5
  "$zindy" capture "$here/$name.png"
  cp "$work/$name.log" "$here/$name.log"
  kill -- -"$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
}

common=(start=0 popup=0 site=0 round=0 seed=7)
capture board "${common[@]}" screen=board letters=STREAM
capture board-plain "${common[@]}" screen=board letters=BOXING
# Tiles 1 and 3 entered (tile centres: board origin x - 597 + 106 i, y - 73).
capture board-entered "${common[@]}" screen=board letters=STREAM -- 249,312 461,312
capture board-next "${common[@]}" screen=next letters=PLANET
capture results "${common[@]}" screen=results scores=1234:56 bonus=0
capture results-bonus "${common[@]}" screen=results scores=987:21 bonus=1
capture popup "${common[@]}" screen=popup
capture start "${common[@]}" screen=start
capture site-continue "${common[@]}" screen=site variant=continue
capture site-game "${common[@]}" screen=site variant=game
capture site-back "${common[@]}" screen=site variant=back
# A 1000 x 800 window for the benchmark.
capture board-1000x800 --size 998,775 "${common[@]}" screen=board letters=STREAM
