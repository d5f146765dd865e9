#!/bin/bash
# Runs the same contests with the Linux runner and, under Wine, with the
# Windows runner, and compares their standard output byte for byte.
# Usage: compare_runner_output.sh LINUX_BUILD WINDOWS_BUILD SAMPLES TESTS WINE...
# SAMPLES and TESTS: colony names separated by ';' (no suffix). WINE...: the
# command that runs a Windows program.
set -euo pipefail
linux_build=$1
windows_build=$2
samples=$3
tests=$4
shift 4
wine=("$@")
options=(--seed 5 --frames 500 --log --every 100)
out=$windows_build/tests/runner-output
mkdir -p "$out"

# compare LABEL LINUX_FOLDER WINDOWS_FOLDER NAMES
compare() {
    local label=$1 linux_folder=$2 windows_folder=$3 names
    IFS=';' read -r -a names <<<"$4"
    (cd "$linux_folder" &&
        "$linux_build/bin/formicor-run" "${options[@]}" "${names[@]/%/.so}") \
        >"$out/$label.linux" 2>"$out/$label.linux.err"
    (cd "$windows_folder" &&
        "${wine[@]}" "$windows_build/bin/formicor-run.exe" "${options[@]}" "${names[@]/%/.dll}") \
        >"$out/$label.windows" 2>"$out/$label.windows.err"
    if [ ! -s "$out/$label.linux" ]; then
        echo "$label: the Linux runner printed nothing" >&2
        return 1
    fi
    if ! cmp "$out/$label.linux" "$out/$label.windows"; then
        diff -u "$out/$label.linux" "$out/$label.windows" | head -40
        return 1
    fi
    echo "$label: $(wc -l <"$out/$label.linux") lines, the same on both"
}

status=0
compare samples "$linux_build/bin" "$windows_build/bin" "$samples" || status=1
compare test-colonies "$linux_build/test-colonies" "$windows_build/test-colonies" "$tests" ||
    status=1
exit $status
