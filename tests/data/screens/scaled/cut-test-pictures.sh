#!/usr/bin/env bash
# Cuts this folder's test pictures from the window pictures that
# make-scaled-captures.sh wrote, with the game's log of each and a NAME.json
# saying where the cut came from and where the page lies in it.
#
#   tests/data/screens/scaled/cut-test-pictures.sh CAPTURES [SCALEPROBE]
#
# The page's top-left corner in the window: (1, 20) in a Chromium app
# window (openbox's border and title bar, which do not scale), and below
# Firefox's bars and a tabbed Chromium window's, measured with `scaleprobe
# fit` and `scaleprobe map` (docs/scaling.md).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
captures=${1:?usage: cut-test-pictures.sh CAPTURES [SCALEPROBE]}
probe=${2:-$repo/build/bin/scaleprobe}

page_in_window() {  # BROWSER SCALE
  case "$1-$2" in
    chromium-tab-1) echo "4 87" ;;
    chromium-tab-1.25) echo "5 109" ;;
    chromium-tab-1.5) echo "6 131" ;;
    chromium-tab-1.75) echo "7 152" ;;
    chromium-tab-*) echo "cut-test-pictures: no page place for $1 at $2" >&2; exit 1 ;;
    chromium-*) echo "1 20" ;;
    firefox-1) echo "1 105" ;;
    firefox-1.25) echo "${FIREFOX_PAGE_1_25:?}" ;;
    firefox-1.5) echo "${FIREFOX_PAGE_1_5:?}" ;;
    firefox-1.75) echo "${FIREFOX_PAGE_1_75:?}" ;;
    firefox-2) echo "${FIREFOX_PAGE_2:?}" ;;
    *) echo "cut-test-pictures: no page place for $1 at $2" >&2; exit 1 ;;
  esac
}

# cut BROWSER SCALE SCREEN L T R B ORIGIN-X ORIGIN-Y: the page rectangle
# (L, T)-(R, B), right and bottom exclusive, in page pixels.
cut() {
  local browser=$1 scale=$2 screen=$3 l=$4 t=$5 r=$6 b=$7 ox=$8 oy=$9
  local name="$browser-$scale-$screen" px py
  [ -f "$captures/$name.png" ] || { echo "$name: no capture, left out" >&2; return; }
  read -r px py <<< "$(page_in_window "$browser" "$scale")"
  read -r L T R B <<< "$(awk -v s="$scale" -v px="$px" -v py="$py" -v l="$l" -v t="$t" -v r="$r" -v b="$b" '
    function fl(v) { return v == int(v) ? v : (v < 0 ? int(v) - 1 : int(v)) }
    function cl(v) { return v == int(v) ? v : (v < 0 ? int(v) : int(v) + 1) }
    BEGIN { print px + fl(l * s), py + fl(t * s), px + cl(r * s), py + cl(b * s) }')"
  "$probe" crop "$captures/$name.png" "$L,$T,$R,$B" "$here/$name.png"
  cp "$captures/$name.log" "$here/$name.log"
  printf '{"source":"%s.png","scale":%s,"cut":[%d,%d,%d,%d],"pageInPicture":[%d,%d],"screen":"%s","origin":[%d,%d]}\n' \
    "$name" "$scale" "$L" "$T" "$R" "$B" $((px - L)) $((py - T)) "$screen" "$ox" "$oy" > "$here/$name.json"
  echo "$name: page at $((px - L)),$((py - T))"
}

# whole BROWSER SCALE SCREEN ORIGIN-X ORIGIN-Y: the window picture as taken.
whole() {
  local browser=$1 scale=$2 screen=$3 ox=$4 oy=$5
  local name="$browser-$scale-$screen" px py
  [ -f "$captures/$name.png" ] || { echo "$name: no capture, left out" >&2; return; }
  read -r px py <<< "$(page_in_window "$browser" "$scale")"
  cp "$captures/$name.png" "$captures/$name.log" "$here/"
  printf '{"source":"%s.png","scale":%s,"cut":"whole window","pageInPicture":[%d,%d],"screen":"%s","origin":[%d,%d]}\n' \
    "$name" "$scale" "$px" "$py" "$screen" "$ox" "$oy" > "$here/$name.json"
  echo "$name: page at $px,$py"
}

# The boards and one site page whole, as the finder and the picture reader
# meet them; the other screens cut to 80 x 80 page pixels around their
# anchor.
for scale in 1.25 1.5 1.75 2; do whole chromium "$scale" board 740 385; done
for scale in 1 1.25 1.5 1.75 2; do whole firefox "$scale" board 740 385; done
for scale in 1 1.25 1.75; do whole firefox "$scale" start 700 150; done
whole chromium 1.5 site 970 100
for scale in 1 1.25 1.5 1.75; do whole chromium-tab "$scale" board 740 385; done
whole chromium-tab 1.5 site 970 100
whole chromium-tab 1.25 results 600 180
# The board's button place: the next-round button plain and lit, and ENTER lit.
whole chromium 1.25 next 740 385
whole chromium 1.5 next-hot 740 385
whole chromium 2 next 740 385
whole chromium 2 typed-hot 740 385
cut chromium 1.75 results 560 140 640 220 600 180
cut chromium 1.25 start 660 110 740 190 700 150
cut chromium 2 popup 600 80 680 160 640 120
cut firefox 2 results 560 140 640 220 600 180
