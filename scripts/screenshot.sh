#!/bin/sh
# Builds what is missing, runs a contest of every colony in the program's
# folder in the real window under a virtual X server, and saves a grab of the
# window after FRAMES frames (400 by default, 40 seconds) to docs/screenshot.png.
# A second shot, docs/statistics.png, shows the statistics window beside the
# main one during a contest of twelve colonies (the samples three times over).
#   BUILD_DIR=build JOBS=2 FRAMES=400 scripts/screenshot.sh
set -e
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
FRAMES=${FRAMES:-400}
OUTPUT="$(pwd)/docs/screenshot.png"
STATISTICS="$(pwd)/docs/statistics.png"
SAMPLES=castes.so,gatherer.so,raider.so,trail_maker.so

make --no-print-directory build BUILD_DIR="$BUILD_DIR" ${JOBS:+JOBS="$JOBS"} \
    ${CMAKE_FLAGS:+CMAKE_FLAGS="$CMAKE_FLAGS"}
mkdir -p docs
rm -f "$OUTPUT" "$STATISTICS"

xvfb-run -a -s "-screen 0 1600x1024x24" \
    timeout $((FRAMES / 10 + 120)) "$BUILD_DIR/bin/formicor-screenshot" "$OUTPUT" "$FRAMES"
xvfb-run -a -s "-screen 0 1600x1024x24" \
    timeout $((FRAMES / 10 + 120)) "$BUILD_DIR/bin/formicor-screenshot" --statistics \
    "$STATISTICS" "$FRAMES" "$SAMPLES,$SAMPLES,$SAMPLES"

for shot in "$OUTPUT" "$STATISTICS"; do
    if [ ! -s "$shot" ]; then
        echo "No screenshot was written to $shot." >&2
        exit 1
    fi
    identify "$shot"
done
