#!/bin/sh
# Runs the given test program inside a private D-Bus session with an unlocked keyring; without
# dbus-run-session or gnome-keyring the program runs as is and its keyring tests skip.
if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
    exec "$@"
fi
exec dbus-run-session -- sh -c '
    export HOME="$(mktemp -d)"
    chmod 700 "$HOME"
    echo -n quellory-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 &&
        export QUELLORY_KEYRING_TEST=1
    "$@"
    status=$?
    rm -rf "$HOME"
    exit $status
' sh "$@"
