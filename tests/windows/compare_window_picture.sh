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
bounded=$(realpath "$(dirname "$0")")/run_bounded.sh
out=$windows_build/tests/window-pictures
mkdir -p "$out"

# Twelve colonies: each sample three times, as copies under names of their
# own (a colony list selects each file once), so that team 11, whose colour
# is random, is drawn too. The teams go in the order of the window's sorted
# list.
twelve=()
mkdir -p "$out/twelve" "$windows_build/bin/twelve"
for name in "${names[@]}"; do
    for copy in 1 2 3; do
        twelve+=("${name}_$copy")
        cp "$linux_build/bin/$name.so" "$out/twelve/${name}_$copy.so"
        cp "$windows_build/bin/$name.dll" "$windows_build/bin/twelve/${name}_$copy.dll"
    done
done

# SEED FRAMES show|hide four|twelve: a contest with ants of every heading,
# eggs and scent letters, the same with the scents hidden, and twelve colonies.
cases=("7 150 show four" "7 150 hide four" "5 100 show twelve")
status=0
for case in "${cases[@]}"; do
    read -r seed frames scents line_up <<<"$case"
    label="seed$seed-frames$frames-$scents-$line_up"
    if [ "$line_up" = twelve ]; then
        linux_folder=$out/twelve
        windows_folder=twelve
        colonies=("${twelve[@]}")
    else
        linux_folder=.
        windows_folder=.
        colonies=("${names[@]}")
    fi
    (cd "$linux_build/bin" &&
        "$linux_build/tests/formicor_field_picture" "$linux_folder" "$seed" "$frames" "$scents" \
            "$out/$label.linux.ppm" "${colonies[@]/%/.so}")
    # Windows programs get paths relative to their working folder.
    (cd "$windows_build/bin" &&
        bash "$bounded" 240 "${wine[@]}" ../tests/formicor_window_picture.exe "$windows_folder" "$seed" "$frames" \
            "$scents" field "../tests/window-pictures/$label.windows.ppm" "${colonies[@]/%/.dll}")
    if cmp "$out/$label.linux.ppm" "$out/$label.windows.ppm"; then
        echo "$label: identical pixels"
    else
        status=1
    fi
done
exit $status
