#!/bin/sh
# Builds what is missing, runs a contest of every colony in the program's
# folder in the real window under a virtual X server, and saves a grab of the
# window after FRAMES frames (400 by default, 40 seconds) to docs/screenshot.png.
#   BUILD_DIR=build JOBS=2 FRAMES=400 scripts/screenshot.sh
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
FRAMES=${FRAMES:-400}
OUTPUT="$(pwd)/docs/screenshot.png"

make --no-print-directory build BUILD_DIR="$BUILD_DIR" ${JOBS:+JOBS="$JOBS"} \
    ${CMAKE_FLAGS:+CMAKE_FLAGS="$CMAKE_FLAGS"}
mkdir -p docs
rm -f "$OUTPUT"

xvfb-run -a -s "-screen 0 1280x1024x24" \
    timeout $((FRAMES / 10 + 120)) "$BUILD_DIR/bin/formicor-screenshot" "$OUTPUT" "$FRAMES"

if [ ! -s "$OUTPUT" ]; then
    echo "No screenshot was written." >&2
    exit 1
fi
identify "$OUTPUT"
