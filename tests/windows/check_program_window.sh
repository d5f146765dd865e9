#!/bin/bash
# Starts formicor.exe on the display, finds its window by its caption, checks
# the size of its client area as the program sees it,
# closes it by the system's means and expects the program to end normally.
# Usage: check_program_window.sh FORMICOR_EXE CLOSE_WINDOW_EXE WINE...
# Every wait is bounded. A program that neither shows its window nor ends,
# or a close that Wine never carries out, is reported as "Wine hung", which
# the test's wrapper runs once more on a fresh server, so a program that
# truly never shows its window fails twice. The program's own standard
# error is shown whenever the check fails.
set -uo pipefail
exe=$1
closer=$2
shift 2
wine=("$@")
window_bound=240
close_bound=120
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

"${wine[@]}" "$exe" 2>"$errors" &
program=$!

show_errors() {
    if [ -s "$errors" ]; then
        echo "formicor.exe's standard error:" >&2
        cat "$errors" >&2
    fi
}

fail() {
    echo "$1" >&2
    if kill -0 "$program" 2>/dev/null; then
        kill "$program" 2>/dev/null
    fi
    wait "$program" 2>/dev/null
    show_errors
    exit 1
}

# wait_for_end SECONDS: whether the program ended within SECONDS.
wait_for_end() {
    for _ in $(seq $(($1 * 2))); do
        kill -0 "$program" 2>/dev/null || return 0
        sleep 0.5
    done
    ! kill -0 "$program" 2>/dev/null
}

# The first start under an emulated CPU can take a long while.
window=""
for _ in $(seq $((window_bound * 2))); do
    window=$(xwininfo -root -tree 2>/dev/null | grep '"Formicor v2"' | head -1 || true)
    if [ -n "$window" ] || ! kill -0 "$program" 2>/dev/null; then
        break
    fi
    sleep 0.5
done
if [ -z "$window" ]; then
    if kill -0 "$program" 2>/dev/null; then
        fail "Wine hung: no window captioned \"Formicor v2\" within $window_bound s"
    fi
    fail "formicor.exe ended before a window captioned \"Formicor v2\" appeared"
fi
echo "X window: $window"

# Closing by the system's means (the close command of the window's menu)
# ends the program like Quit.
status=0
client=$(bash "$(dirname "$0")/run_bounded.sh" "$close_bound" "${wine[@]}" "$closer" "Formicor v2" |
    tr -d '\r') || status=$?
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    fail "the closing program did not end"
fi
echo "client area: $client"
status=0
if [ "$client" != "817x512" ]; then
    echo "the program measures its client area as \"$client\"" >&2
    status=1
fi
if ! wait_for_end "$close_bound"; then
    fail "Wine hung: formicor.exe did not end within $close_bound s of the close command"
fi
if ! wait "$program"; then
    echo "formicor.exe did not end normally" >&2
    status=1
fi
if [ "$status" -ne 0 ]; then
    show_errors
fi
exit $status
