#!/bin/bash
# Runs a command that starts Windows programs on a virtual X display of its
# own (24-bit colour, so that the window's pixels reach the screen
# unchanged), stopped afterwards.
# Usage: run_with_display.sh WINE_PREFIX COMMAND [ARGUMENT]...
# A Wine server of the prefix still running from an earlier test would serve
# the windows without this display, so the command starts only once it has
# ended. Under an emulated CPU Wine's own server now and then crashes, which
# its programs report as "wine client error"; such a run is not a verdict on
# the program under test and runs once more, on a fresh display and server.
set -u
export WINEPREFIX=$1
shift
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
exec 3>&1
status=0
for attempt in 1 2; do
    wineserver -w 2>/dev/null || true
    # Standard error is shown as it comes and kept for the check below.
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2
    status=${PIPESTATUS[0]}
    if [ "$status" -eq 0 ] || ! grep -q "wine client error" "$errors"; then
        break
    fi
    if [ "$attempt" -eq 1 ]; then
        echo "Wine's server failed during the run; running it once more" >&2
    fi
done
exit "$status"
