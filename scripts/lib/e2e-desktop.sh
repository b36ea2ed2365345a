# Sourced by the end-to-end scripts after they set e2e_name, work, out and time_limit: a private
# desktop session (X server, session bus, unlocked keyring) under $work, and the helpers that drive
# the app in it and judge it by its screen, its log and the service's state.

fail() {
  echo "$e2e_name: FAILED: $*" >&2
  # What the screen showed at the failure, next to the other screenshots.
  [ -n "${DISPLAY:-}" ] && [ -n "${out:-}" ] && import -window root "$out/failure.png" 2>/dev/null
  exit 1
}

note() {
  printf '%s: [%3ds] %s\n' "$e2e_name" "$SECONDS" "$*"
}

# e2e_prepare_work: makes $work afresh (and $out), and points every home and runtime folder into it.
e2e_prepare_work() {
  # Everything the run writes stays under $work: homes, data, runtime dir, logs.
  # Wiped at each run, so only a folder this script made (or an empty one) is taken.
  if [ -n "$(ls -A "$work" 2>/dev/null)" ] && [ ! -e "$work/.$e2e_name" ]; then
    fail "$work is not empty and was not made by this script; give another --work"
  fi
  rm -rf "$work"
  mkdir -p "$work/home" "$work/data" "$work/config" "$work/runtime" "$out" || exit 1
  chmod 700 "$work/runtime"
  touch "$work/.$e2e_name"
  rm -f "$out"/*.png
}

# e2e_environment: the variables every process of the run sees.
e2e_environment() {
  export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  export XDG_CACHE_HOME="$work/home/.cache"
  export QT_QUICK_BACKEND=software QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
  # The app is stopped with a signal; a leak report would only describe the state at that moment.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
}

started=()
app_pid=""
# descendants PID: the process ids below PID, children first.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do
    echo "$child"
    descendants "$child"
  done
}
# A process that ended but was not reaped yet counts as gone.
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}
# Ends what was started here and whatever those started (the bus starts services on demand).
cleanup() {
  local pid pids=()
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    pids+=("${started[i]}")
    mapfile -t -O "${#pids[@]}" pids < <(descendants "${started[i]}")
  done
  [ ${#pids[@]} -gt 0 ] || return 0
  kill -TERM "${pids[@]}" 2>/dev/null
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 30); do
      alive "$pid" || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
  done
  wait 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Every wait ends by this deadline, well inside a test runner's own time-out.
deadline=$((SECONDS + time_limit))
time_left() { [ "$SECONDS" -lt "$deadline" ]; }

# wait_for DESCRIPTION COMMAND...: polls COMMAND until it succeeds or the time is up.
wait_for() {
  local what=$1
  shift
  until "$@"; do
    time_left || fail "timed out waiting for $what"
    sleep 0.2
  done
}

# e2e_start_desktop: the X server, the session bus and an unlocked keyring, stopped by cleanup.
e2e_start_desktop() {
  exec {display_fd}>"$work/display"
  Xvfb -displayfd "$display_fd" -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  started+=($!)
  exec {display_fd}>&-
  wait_for "the X server" test -s "$work/display"
  DISPLAY=":$(head -1 "$work/display")"
  export DISPLAY

  bus="$work/runtime/bus"
  dbus-daemon --session --nofork --address="unix:path=$bus" >"$work/dbus.log" 2>&1 &
  started+=($!)
  wait_for "the session bus" test -S "$bus"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"

  printf '%s' e2e-keyring | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$work/keyring.log" 2>&1 &
  started+=($!)
  if command -v dbus-send >/dev/null; then
    secrets_owned() {
      dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
    }
    wait_for "the keyring on the session bus" secrets_owned
  fi
}

# call METHOD PATH [BODY]: the service's JSON answer on stdout; fails on an HTTP error.
call() {
  local args=(--silent --show-error --fail --max-time 10 -X "$1" "$server$2" -H 'Content-Type: application/json')
  [ -n "${token:-}" ] && args+=(-H "Authorization: Bearer $token")
  [ $# -ge 3 ] && args+=(--data "$3")
  curl "${args[@]}"
}

# json_text FIELD: the first string (or null) value of FIELD in the JSON on stdin.
json_text() {
  tr -d '\n' | grep -o "\"$1\": *\(\"[^\"]*\"\|null\)" | head -1 | sed 's/^[^:]*: *//; s/^"//; s/"$//'
}

shot() { import -window root "$1" 2>>"$work/import.log"; }

# wait_still FILE: captures until two frames in a row barely differ (a blinking caret is allowed),
# then keeps the last one as FILE.
wait_still() {
  local previous="$work/frame-a.png" current="$work/frame-b.png" changed
  shot "$previous"
  while time_left; do
    sleep 0.3
    shot "$current" || continue
    changed=$(compare -metric AE -fuzz 2% "$previous" "$current" null: 2>&1)
    # A still frame of a few colours is a window not painted yet.
    if awk -v n="$changed" 'BEGIN { exit !(n + 0 < 400 && n != "") }' &&
      [ "$(convert "$current" -format '%k' info: 2>/dev/null || echo 0)" -gt 16 ]; then
      mv "$current" "$1"
      return 0
    fi
    mv "$current" "$previous"
  done
  fail "the screen did not settle for $(basename "$1")"
}

window_shown() {
  kill -0 "$app_pid" 2>/dev/null || fail "the app ended early (see $app_log)"
  window=$(timeout 2 xdotool search --onlyvisible --name '^Quellory$' 2>/dev/null | head -1)
  [ -n "$window" ]
}

stop_app() {
  kill -TERM "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

# check_log NAME PATTERN...: the app's log shows a finished boot, each PATTERN (grep -E), and no fatal
# error, missing keyring or sanitizer report.
check_log() {
  local log="$work/$1.log" pattern
  shift
  for pattern in '\[BOOT\] desktopServices done' "$@"; do
    grep -Eq "$pattern" "$log" || fail "no line matching '$pattern' in $log"
  done
  ! grep -q '\[BOOT\] FATAL' "$log" || fail "the boot failed (see $log)"
  ! grep -q 'no Secret Service available' "$log" || fail "the app found no keyring (see $log)"
  ! grep -q 'ERROR: AddressSanitizer\|runtime error:' "$log" || fail "sanitizer report in $log"
}
