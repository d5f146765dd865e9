#!/bin/bash
# Starts formicor.exe on the display, finds its window by its caption, checks
# the size of its client area as the program sees it,
# closes it by the system's means and expects the program to end normally.
# Usage: check_program_window.sh FORMICOR_EXE CLOSE_WINDOW_EXE WINE...
set -uo pipefail
exe=$1
closer=$2
shift 2
wine=("$@")

"${wine[@]}" "$exe" &
program=$!

# The first start under an emulated CPU can take a long while.
window=""
for _ in $(seq 600); do
    window=$(xwininfo -root -tree 2>/dev/null | grep '"Formicor v2"' | head -1 || true)
    if [ -n "$window" ] || ! kill -0 "$program" 2>/dev/null; then
        break
    fi
    sleep 0.5
done
status=0
if [ -z "$window" ]; then
    echo "no window captioned \"Formicor v2\" appeared" >&2
    status=1
else
    echo "X window: $window"
fi
# Closing by the system's means (the close command of the window's menu)
# ends the program like Quit.
client=$("${wine[@]}" "$closer" "Formicor v2" | tr -d '\r')
echo "client area: $client"
if [ "$client" != "817x512" ]; then
    echo "the program measures its client area as \"$client\"" >&2
    status=1
fi
for _ in $(seq 600); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.5
done
if kill -0 "$program" 2>/dev/null; then
    echo "formicor.exe did not end after the close command" >&2
    kill "$program"
    status=1
fi
if ! wait "$program"; then
    echo "formicor.exe did not end normally" >&2
    status=1
fi
exit $status
