#!/bin/bash
# Starts formicor.exe on the display, finds its window by its caption, checks
# the size of its client area, closes it by the system's means and expects
# the program to end normally.
# Usage: check_program_window.sh FORMICOR_EXE WINE...
set -uo pipefail
exe=$1
shift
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
    echo "window: $window"
    # The client area is the only child window of exactly 817 x 512 pixels.
    id=$(awk '{print $1}' <<<"$window")
    if ! xwininfo -id "$id" -tree | grep -q ' 817x512+'; then
        xwininfo -id "$id" -tree >&2
        echo "no client area of 817 x 512" >&2
        status=1
    fi
fi
"${wine[@]}" taskkill /im formicor.exe >/dev/null 2>&1
if ! wait "$program"; then
    echo "formicor.exe did not end normally" >&2
    status=1
fi
exit $status
