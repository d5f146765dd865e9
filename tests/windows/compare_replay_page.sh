#!/bin/bash
# Writes the page of one replay with the Linux runner and, under Wine, with
# the Windows runner, and compares the two pages byte for byte. The Windows
# runner writes over an older page of the same name, as on Linux.
# Usage: compare_replay_page.sh LINUX_BUILD WINDOWS_BUILD SAMPLES WINE...
# SAMPLES: colony names separated by ';' (no suffix). WINE...: the command
# that runs a Windows program.
set -euo pipefail
linux_build=$1
windows_build=$2
samples=$3
shift 3
wine=("$@")
wine_bound=300
bounded=$(realpath "$(dirname "$0")")/run_bounded.sh
out=$windows_build/tests/replay-page
rm -rf "$out"
mkdir -p "$out"

IFS=';' read -r -a names <<<"$samples"
(cd "$linux_build/bin" &&
    ./formicor-run --seed 3 --frames 400 --record "$out/contest.replay" "${names[@]/%/.so}") \
    >/dev/null
"$linux_build/bin/formicor-run" --replay "$out/contest.replay" --html "$out/linux.html"

echo "an older page" >"$out/windows.html"
status=0
# Relative names, so that the Windows runner needs no Windows path.
(cd "$out" && bash "$bounded" "$wine_bound" "${wine[@]}" "$windows_build/bin/formicor-run.exe" \
    --replay contest.replay --html windows.html) || status=$?
if [ "$status" -ne 0 ]; then
    echo "the Windows runner ended with status $status" >&2
    exit 1
fi
if [ -e "$out/windows.html.partial" ]; then
    echo "the Windows runner left windows.html.partial behind" >&2
    exit 1
fi
if ! cmp "$out/linux.html" "$out/windows.html"; then
    echo "the Windows page differs from the Linux page of the same replay" >&2
    exit 1
fi
echo "both pages: $(stat -c %s "$out/linux.html") bytes, the same"
