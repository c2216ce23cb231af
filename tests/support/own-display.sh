#!/bin/sh
# Runs a command on an X display of its own, so that the mouse moves and key presses a test
# sends reach only its own windows, however many tests run at the same time.
set -eu

folder=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$folder"' EXIT

# The server picks a free display number itself and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
server=$!
for _ in $(seq 1 100); do
    [ -s "$folder/display" ] && break
    sleep 0.05
done
[ -s "$folder/display" ] || { echo "own-display: Xvfb did not start" >&2; exit 1; }

DISPLAY=":$(cat "$folder/display")" "$@"
