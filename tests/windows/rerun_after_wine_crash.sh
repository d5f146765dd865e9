#!/bin/bash
# Runs a command that starts Windows programs under Wine, once more if Wine
# itself failed during the run.
# Usage: rerun_after_wine_crash.sh WINE_PREFIX COMMAND [ARGUMENT]...
# A Wine server of the prefix still running from an earlier test would serve
# this command's programs (without its display, say), so the command starts
# only once it has ended; a server that does not end within a minute is
# stuck and is killed with its programs. Under an emulated CPU Wine's own
# server now and then crashes, which its programs report as "wine client
# error", and a Wine program now and then never ends, which the commands
# bound and report as "Wine hung"; such a run is not a verdict on the programs
# under test and runs once more, on a fresh server. Any other failure counts
# at once.
# Standard error goes to a file, not through a pipe: a Wine process left
# hanging would hold a pipe open and keep the test from ending. Whatever of
# the prefix still runs when the command has ended is killed for the same
# reason.
set -u
export WINEPREFIX=$1
shift
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

end_wine_server() {
    timeout 60 wineserver -w 2>/dev/null || wineserver -k 2>/dev/null || true
}

status=0
for attempt in 1 2; do
    end_wine_server
    "$@" 2>"$errors"
    status=$?
    cat "$errors" >&2
    if [ "$status" -eq 0 ] || ! grep -q -e "wine client error" -e "Wine hung" "$errors"; then
        break
    fi
    if [ "$attempt" -eq 1 ]; then
        echo "Wine's server failed during the run; running it once more" >&2
    fi
done
end_wine_server
exit "$status"
