#!/bin/bash
# Runs the same contests with the Linux runner and, under Wine, with the
# Windows runner, and compares their standard output byte for byte. Each run
# records a replay, which the other platform's runner prints back: that too
# must equal the recording run's output.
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
# Under an emulated CPU a Wine program now and then never ends (seen in
# wineboot); such a run is bounded and reported as "Wine hung", which the
# test's wrapper runs once more.
wine_bound=300
bounded=$(realpath "$(dirname "$0")")/run_bounded.sh
run_wine() {
    bash "$bounded" "$wine_bound" "${wine[@]}" "$@"
}
options=(--seed 5 --frames 500 --log --every 100)
out=$windows_build/tests/runner-output
mkdir -p "$out"

# The chunks of a replay file: what lies between its header and its end
# record with the file's checksum (44 bytes). They depend on the contest
# alone, not on the libraries' names, so both platforms record the same.
replay_chunks() {
    local file=$1 header size
    header=$(od -An -tu4 -j10 -N4 "$file" | tr -d ' ')
    size=$(stat -c %s "$file")
    tail -c +"$((14 + header + 1))" "$file" | head -c "$((size - 44 - 14 - header))"
}

# compare LABEL LINUX_FOLDER WINDOWS_FOLDER NAMES [same-chunks]
# With same-chunks, the two recordings must also hold the same chunks: for a
# contest without faults, whose recording holds nothing of the platform (a
# fault's text names a signal on Linux and an exception on Windows).
compare() {
    local label=$1 linux_folder=$2 windows_folder=$3 chunks=${5:-} names
    IFS=';' read -r -a names <<<"$4"
    # Relative, so that the Windows runner needs no Windows path for it.
    local windows_replay
    windows_replay=$(realpath -m --relative-to="$windows_folder" "$out/$label.windows.replay")
    (cd "$linux_folder" &&
        "$linux_build/bin/formicor-run" "${options[@]}" --record "$out/$label.linux.replay" \
            "${names[@]/%/.so}") >"$out/$label.linux" 2>"$out/$label.linux.err"
    (cd "$windows_folder" &&
        run_wine "$windows_build/bin/formicor-run.exe" "${options[@]}" \
            --record "$windows_replay" "${names[@]/%/.dll}") \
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
    "$linux_build/bin/formicor-run" --replay "$out/$label.windows.replay" --log --every 100 \
        >"$out/$label.windows-replayed-on-linux"
    (cd "$windows_folder" &&
        run_wine "$windows_build/bin/formicor-run.exe" --replay \
            "$(realpath -m --relative-to="$windows_folder" "$out/$label.linux.replay")" \
            --log --every 100) >"$out/$label.linux-replayed-on-windows"
    if ! cmp "$out/$label.windows" "$out/$label.windows-replayed-on-linux" ||
        ! cmp "$out/$label.linux" "$out/$label.linux-replayed-on-windows"; then
        echo "$label: a replay printed differently on the other platform" >&2
        return 1
    fi
    echo "$label: each platform's replay prints the same on the other"
    if [ "$chunks" != same-chunks ]; then
        return 0
    fi
    if ! cmp <(replay_chunks "$out/$label.linux.replay") \
        <(replay_chunks "$out/$label.windows.replay"); then
        echo "$label: the two platforms recorded different chunks" >&2
        return 1
    fi
    echo "$label: both platforms recorded the same chunks"
}

status=0
compare samples "$linux_build/bin" "$windows_build/bin" "$samples" same-chunks || status=1
compare test-colonies "$linux_build/test-colonies" "$windows_build/test-colonies" "$tests" ||
    status=1
exit $status
