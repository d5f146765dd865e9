#!/bin/sh
# Runs a contest of the four sample colonies in the Windows window
# (formicor.exe's window, driven by the tests' window driver) under Wine on a
# virtual X server, and saves the whole window after FRAMES frames (400 by
# default) to docs/screenshot-windows.png. Needs the Windows build of
# `make test-windows` in WINDOWS_BUILD (build-win32 by default).
#   WINDOWS_BUILD=build-win32 FRAMES=400 scripts/screenshot-windows.sh
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
WINDOWS_BUILD=$(realpath "${WINDOWS_BUILD:-build-win32}")
FRAMES=${FRAMES:-400}
OUTPUT="$(pwd)/docs/screenshot-windows.png"

./scripts/setup-windows.sh
cmake --build "$WINDOWS_BUILD" --target formicor_window_picture formicor_win32
grab="$WINDOWS_BUILD/tests/screenshot-windows.ppm"
rm -f "$grab"
(cd "$WINDOWS_BUILD/bin" &&
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$ROOT/tests/windows/run_under_wine.sh" "$WINDOWS_BUILD/wine-prefix" \
        ../tests/formicor_window_picture.exe . 1 "$FRAMES" show window \
        ../tests/screenshot-windows.ppm castes.dll gatherer.dll raider.dll trail_maker.dll)
pnmtopng "$grab" >"$OUTPUT"
echo "$OUTPUT"
