#!/bin/bash
# Runs scripted contests in the Windows window under Wine and composes the
# same contests with the Linux view library, and compares the field pictures
# pixel for pixel.
# Usage: compare_window_picture.sh LINUX_BUILD WINDOWS_BUILD SAMPLES WINE...
# SAMPLES: colony names separated by ';' (no suffix). WINE...: the command
# that runs a Windows program.
set -euo pipefail
linux_build=$1
windows_build=$2
IFS=';' read -r -a names <<<"$3"
shift 3
wine=("$@")
out=$windows_build/tests/window-pictures
mkdir -p "$out"

# SEED FRAMES show|hide: a contest with ants of every heading, eggs and scent
# letters, and the same with the scents hidden.
cases=("7 150 show" "7 150 hide")
status=0
for case in "${cases[@]}"; do
    read -r seed frames scents <<<"$case"
    label="seed$seed-frames$frames-$scents"
    (cd "$linux_build/bin" &&
        "$linux_build/tests/formicor_field_picture" . "$seed" "$frames" "$scents" \
            "$out/$label.linux.ppm" "${names[@]/%/.so}")
    # Windows programs get paths relative to their working folder.
    (cd "$windows_build/bin" &&
        "${wine[@]}" ../tests/formicor_window_picture.exe . "$seed" "$frames" "$scents" field \
            "../tests/window-pictures/$label.windows.ppm" "${names[@]/%/.dll}")
    if cmp "$out/$label.linux.ppm" "$out/$label.windows.ppm"; then
        echo "$label: identical pixels"
    else
        status=1
    fi
done
exit $status
