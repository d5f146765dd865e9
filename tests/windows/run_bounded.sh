#!/bin/bash
# Runs a command that starts a Windows program under Wine, bounded in time;
# a run that does not end within the bound is killed and reported as
# "Wine hung", which the test's wrapper runs once more on a fresh server.
# Usage: run_bounded.sh SECONDS COMMAND [ARGUMENT]...
set -u
bound=$1
shift
status=0
timeout -k 10 "$bound" "$@" || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "Wine hung: no end within $bound s" >&2
fi
exit "$status"
