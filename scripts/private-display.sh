# shellcheck shell=bash
# A private X server for the scripts: Xvfb on a display number it picks
# itself, managed by openbox. Sourced, not run:
#
#   . "$here/scripts/private-display.sh"
#   trap stop_private_display EXIT      (or call it from the script's own trap)
#   start_private_display [WIDTHxHEIGHT [XVFB_ARG...]] || exit 1
#
# start_private_display (default 1280x1024, depth 24) exports DISPLAY once
# the server answers and openbox manages a newly mapped window, so the
# caller's first window is framed like any other. It waits for those
# conditions, up to PRIVATE_DISPLAY_WAIT seconds (default 30), and returns 1
# with the reason on stderr when they do not come; what it started is then
# stopped again. The logs stay in $private_display_folder until
# stop_private_display, which stops both programs (each runs in a session of
# its own, children included) and may be called any number of times.

private_display_folder=""
private_display_pids=()

# _private_display_wait SECONDS COMMAND...: true once COMMAND succeeds.
_private_display_wait() {
  local limit=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$limit" ] && return 1
    sleep 0.1
  done
}

_private_display_number_written() {
  grep -q '^[0-9][0-9]*$' "$private_display_folder/display" 2>/dev/null ||
    ! kill -0 "${private_display_pids[0]}" 2>/dev/null
}

# A window mapped while openbox is still starting is never managed, so each
# probe window gets a moment to be given WM_STATE and is replaced if not.
_private_display_managed() {
  local probe window="" i
  xmessage -name vz-display-probe -geometry 40x20+0+0 -timeout 5 probe >/dev/null 2>&1 &
  probe=$!
  for i in $(seq 20); do
    window=$(xdotool search --classname '^vz-display-probe$' 2>/dev/null | head -n 1 || true)
    if [ -n "$window" ] && xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state'; then
      kill "$probe" 2>/dev/null || true
      wait "$probe" 2>/dev/null || true
      return 0
    fi
    sleep 0.1
  done
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  return 1
}

start_private_display() {
  local size=${1:-1280x1024} wait=${PRIVATE_DISPLAY_WAIT:-30} tool
  [ $# -gt 0 ] && shift
  for tool in Xvfb openbox xdpyinfo xdotool xprop xmessage; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "private display: $tool is not installed (scripts/install-deps)" >&2
      return 1
    fi
  done
  stop_private_display
  private_display_folder=$(mktemp -d "${TMPDIR:-/tmp}/vz-display.XXXXXX") || return 1

  # Xvfb writes the display number it took once it accepts connections.
  setsid Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" \
    3>"$private_display_folder/display" >"$private_display_folder/xvfb.log" 2>&1 </dev/null &
  private_display_pids=($!)
  if ! _private_display_wait "$wait" _private_display_number_written ||
     ! grep -q '^[0-9][0-9]*$' "$private_display_folder/display"; then
    echo "private display: Xvfb did not start:" >&2
    tail -n 5 "$private_display_folder/xvfb.log" >&2
    stop_private_display
    return 1
  fi
  DISPLAY=":$(head -n 1 "$private_display_folder/display")"
  export DISPLAY
  if ! _private_display_wait "$wait" xdpyinfo >/dev/null 2>&1; then
    echo "private display: $DISPLAY does not answer" >&2
    stop_private_display
    return 1
  fi

  mkdir -p "$private_display_folder/config" "$private_display_folder/cache"
  setsid env HOME="$private_display_folder" XDG_CONFIG_HOME="$private_display_folder/config" \
    XDG_CACHE_HOME="$private_display_folder/cache" openbox --sm-disable \
    >"$private_display_folder/openbox.log" 2>&1 </dev/null &
  private_display_pids+=($!)
  if ! _private_display_wait "$wait" _private_display_managed; then
    echo "private display: openbox did not come up on $DISPLAY:" >&2
    tail -n 5 "$private_display_folder/openbox.log" >&2
    stop_private_display
    return 1
  fi
}

stop_private_display() {
  local pid i
  # The window manager first, so it does not see its server go.
  for ((i = ${#private_display_pids[@]} - 1; i >= 0; i--)); do
    pid=${private_display_pids[i]}
    kill -TERM -- "-$pid" 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  private_display_pids=()
  if [ -n "$private_display_folder" ]; then rm -rf "$private_display_folder"; fi
  private_display_folder=""
}
