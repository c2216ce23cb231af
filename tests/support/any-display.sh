#!/bin/sh
# Runs a command on the X display it was given, or on a display of its own when it was given
# none, so that tests that make windows run alike under xvfb-run and from a plain ctest.
if [ -n "${DISPLAY:-}" ]; then
    exec "$@"
fi
exec "$(dirname "$0")/own-display.sh" "$@"
