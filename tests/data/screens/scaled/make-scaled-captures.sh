#!/usr/bin/env bash
# Window pictures of the practice game at device scales, for measuring how
# the browser scales the page (tools/scaleprobe, docs/scaling.md) and for
# cutting this folder's test pictures from. Chromium app windows at scales
# 1, 1.25, 1.5, 1.75 and 2, Firefox windows and ordinary tabbed Chromium
# windows (chromium-tab) at the same scales, each
# showing the board, results, start, popup and site screens (Chromium also
# the board's next-round button and its entered word), under a private Xvfb
# with openbox; the page is 1000 x 720 page pixels at every scale.
#
#   tests/data/screens/scaled/make-scaled-captures.sh OUT [ZINDY]
#
# OUT receives BROWSER-SCALE-SCREEN.png and .log (the game's events).
# ZINDY is the zindy program (default: build/bin/zindy of the checkout).
# ONLY, a shell pattern, keeps the names that match (ONLY='firefox-*-board').
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
out=${1:?usage: make-scaled-captures.sh OUT [ZINDY]}
zindy=${2:-$repo/build/bin/zindy}
[ -x "$zindy" ] || { echo "make-scaled-captures: no zindy program at $zindy" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/tulo-scaled.XXXXXX")
. "$repo/scripts/private-display.sh"
cleanup() {
  stop_private_display
  rm -rf "$work"
}
trap cleanup EXIT
start_private_display 2300x1800 || exit 1

# capture BROWSER SCALE SCREEN GAME-OPTIONS...
capture() {
  local browser=$1 scale=$2 screen=$3; shift 3
  local name="$browser-$scale-$screen" args=() window=""
  # A picture already taken is kept: the run can be resumed.
  [ -f "$out/$name.png" ] && return
  # shellcheck disable=SC2254
  case "$name" in ${ONLY:-*}) ;; *) return 0 ;; esac
  # Both browsers take the window size in page pixels.
  case "$browser" in
    firefox) args=(--firefox --size 1000,800) ;;
    chromium-tab) args=(--browser --size 1000,800) ;;
    *) args=(--size 1000,720) ;;
  esac
  setsid "$repo/scripts/play-game" --scale "$scale" --log "$work/$name.log" "${args[@]}" "$@" &
  local game=$!
  for _ in $(seq 150); do
    if [ "$browser" = firefox ]; then
      window=$(xdotool search --onlyvisible --name 'Mozilla Firefox$' 2>/dev/null | head -n 1 || true)
    else
      window=$(xdotool search --onlyvisible --class chromium 2>/dev/null | tail -n 1 || true)
    fi
    [ -n "$window" ] && grep -q '"ev":"screen"' "$work/$name.log" 2>/dev/null && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "make-scaled-captures: no game window for $name" >&2; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool mousemove 2290 1790  # no hover shade in the picture
  sleep 2
  "$zindy" capture --window "$window" "$out/$name.png"
  cp "$work/$name.log" "$out/$name.log"
  kill -- -"$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  sleep 0.5
}

common=(start=0 popup=0 site=0 round=0 seed=7)
for browser_scales in "chromium 1 1.25 1.5 1.75 2" "firefox 1 1.25 1.5 1.75 2" "chromium-tab 1 1.25 1.5 1.75 2"; do
  set -- $browser_scales
  browser=$1; shift
  for scale in "$@"; do
    capture "$browser" "$scale" board "${common[@]}" screen=board letters=STREAM
    capture "$browser" "$scale" results "${common[@]}" screen=results scores=1234:56 bonus=0
    capture "$browser" "$scale" start "${common[@]}" screen=start
    capture "$browser" "$scale" popup "${common[@]}" screen=popup
    capture "$browser" "$scale" site "${common[@]}" screen=site variant=continue
    # The board's button place in its other looks, Chromium only: next round
    # (19) and ENTER with a word entered (17), each plain and lit.
    if [ "$browser" = chromium ]; then
      capture "$browser" "$scale" next "${common[@]}" screen=next letters=STREAM
      capture "$browser" "$scale" next-hot "${common[@]}" screen=next letters=STREAM hot=1
      capture "$browser" "$scale" typed "${common[@]}" screen=board letters=STREAM typed=1
      capture "$browser" "$scale" typed-hot "${common[@]}" screen=board letters=STREAM typed=1 hot=1
    fi
  done
done
