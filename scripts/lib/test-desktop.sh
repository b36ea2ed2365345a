# Sourced by scripts/test: the desktop a test run's programs meet, as a signed-in user's app meets
# it: a private D-Bus session bus, a notification server on it and an unlocked Secret Service with a
# throwaway keyring, all under one folder of the build. Started for the run and stopped by pid at its
# end.
#
#   start_test_desktop DIR NOTIFICATION_SERVER   exports DBUS_SESSION_BUS_ADDRESS, QUELLORY_KEYRING_TEST
#   stop_test_desktop                            ends what start_test_desktop started
#
# Tests that own a well-known name themselves (a notification server of their own, a bus with no
# server at all) still run on a bus of their own (dbus-run-session; cmake/Quellory.cmake).

test_desktop_pids=()

# test_desktop_name_owned NAME: whether NAME has an owner on the run's bus.
test_desktop_name_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

# test_desktop_wait WHAT PID COMMAND...: polls COMMAND for up to 20 s while PID runs.
test_desktop_wait() {
  local what=$1 pid=$2
  shift 2
  for _ in $(seq 1 200); do
    "$@" && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "test desktop: $what ended before it was ready (see $test_desktop_dir)" >&2
      return 1
    fi
    sleep 0.1
  done
  echo "test desktop: $what was not ready after 20 s (see $test_desktop_dir)" >&2
  return 1
}

start_test_desktop() {
  test_desktop_dir=$1
  local notification_server=$2
  rm -rf "$test_desktop_dir"
  mkdir -p "$test_desktop_dir/keyring-home" "$test_desktop_dir/runtime"
  chmod 700 "$test_desktop_dir/keyring-home" "$test_desktop_dir/runtime"

  # A bus that starts nothing on demand: only the services started here answer on it (the desktop's
  # own activatable services, the accessibility bus among them, would each start a process per test).
  local bus="$test_desktop_dir/bus"
  cat >"$test_desktop_dir/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="max_connections_per_user">100000</limit>
  <limit name="max_completed_connections">100000</limit>
  <limit name="max_incomplete_connections">10000</limit>
  <limit name="max_replies_per_connection">50000</limit>
  <limit name="max_match_rules_per_connection">50000</limit>
</busconfig>
EOF
  dbus-daemon --config-file="$test_desktop_dir/bus.conf" --nofork >"$test_desktop_dir/bus.log" 2>&1 &
  test_desktop_pids+=($!)
  test_desktop_wait "the session bus" "$!" test -S "$bus" || return 1
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"

  # The keyring lives in its own home, so nothing of the user's keyring is read or written.
  printf '%s' quellory-test-run | HOME="$test_desktop_dir/keyring-home" \
    XDG_DATA_HOME="$test_desktop_dir/keyring-home/data" XDG_RUNTIME_DIR="$test_desktop_dir/runtime" \
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$test_desktop_dir/keyring.log" 2>&1 &
  test_desktop_pids+=($!)
  test_desktop_wait "the Secret Service" "$!" test_desktop_name_owned org.freedesktop.secrets || return 1
  export QUELLORY_KEYRING_TEST=1

  QT_QPA_PLATFORM=offscreen "$notification_server" >"$test_desktop_dir/notifications.log" 2>&1 &
  test_desktop_pids+=($!)
  test_desktop_wait "the notification server" "$!" test_desktop_name_owned org.freedesktop.Notifications || return 1
  echo "== test desktop: session bus, Secret Service and notification server in $test_desktop_dir"
}

stop_test_desktop() {
  local pid guard
  [ ${#test_desktop_pids[@]} -gt 0 ] || return 0
  for ((i = ${#test_desktop_pids[@]} - 1; i >= 0; i--)); do
    pid=${test_desktop_pids[i]}
    kill -TERM "$pid" 2>/dev/null || continue
    { sleep 3; kill -KILL "$pid" 2>/dev/null; } &
    guard=$!
    wait "$pid" 2>/dev/null || true
    kill "$guard" 2>/dev/null || true
    wait "$guard" 2>/dev/null || true
  done
  test_desktop_pids=()
}
