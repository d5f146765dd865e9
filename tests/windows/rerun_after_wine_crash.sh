#!/bin/bash
# Runs a command that starts Windows programs under Wine, once more if Wine
# itself failed during the run.
# Usage: rerun_after_wine_crash.sh WINE_PREFIX COMMAND [ARGUMENT]...
# A Wine server of the prefix still running from an earlier test would serve
# this command's programs (without its display, say), so the command starts
# only once it has ended. Under an emulated CPU Wine's own server now and then
# crashes, which its programs report as "wine client error"; such a run is
# not a verdict on the programs under test and runs once more, on a fresh
# server. Any other failure counts at once.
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
    "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2
    status=${PIPESTATUS[0]}
    if [ "$status" -eq 0 ] || ! grep -q "wine client error" "$errors"; then
        break
    fi
    if [ "$attempt" -eq 1 ]; then
        echo "Wine's server failed during the run; running it once more" >&2
    fi
done
exit "$status"
