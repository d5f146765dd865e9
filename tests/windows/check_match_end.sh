#!/bin/bash
# Colonies that end or freeze the Windows match process: abort() (a failed
# assert) in the ant's third step, an endless loop in its second, exit(0) in
# its third, and a write over the program's ant that crashes the program
# after the call. The runner, under Wine, keeps every frame told before,
# closes with one line that names where the match was and why it ended (as
# the last JSON line and on standard error) and ends with exit status 4.
# Usage: check_match_end.sh WINDOWS_BUILD WINE...
# WINE...: the command that runs a Windows program.
set -uo pipefail
windows_build=$1
shift
wine=("$@")
# Each run is bounded; one that never ends is reported as "Wine hung", which
# the test's wrapper runs once more, so a runner that hangs fails twice.
wine_bound=300
out=$windows_build/tests/match-end
mkdir -p "$out"

# check COLONY COMPLETED FRAME CLOSING: frames 1 to COMPLETED are told, then
# the closing line at FRAME. CLOSING is a pattern: '*' stands for any text.
check() {
    local colony=$1 completed=$2 frame=$3 closing=$4 status=0
    (cd "$windows_build/test-colonies" &&
        timeout -k 10 "$wine_bound" "${wine[@]}" "$windows_build/bin/formicor-run.exe" \
            --json --every 1 --seed 1 --frames 6 --call-timeout 300 "$colony.dll") \
        >"$out/$colony.out" 2>"$out/$colony.err" || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "Wine hung: no end within $wine_bound s" >&2
        return 1
    fi
    local failed=0
    if [ "$status" -ne 4 ]; then
        echo "$colony: exit status $status, not 4" >&2
        failed=1
    fi
    local frames expected
    frames=$(grep -o '^{"frame": [0-9]*, "colonies"' "$out/$colony.out" | grep -o '[0-9]*' |
        tr '\n' ' ')
    expected=$(seq -s ' ' 1 "$completed")
    if [ "$frames" != "$expected " ]; then
        echo "$colony: standings of frames '$frames', not '$expected '" >&2
        failed=1
    fi
    local last want="{\"frame\": $frame, \"fault\": \"$closing\"}"
    last=$(tail -n 1 "$out/$colony.out")
    # shellcheck disable=SC2053 # want is a pattern
    if [[ $last != $want ]]; then
        echo "$colony: the last line is not the closing line: $last" >&2
        failed=1
    fi
    # Standard error is text: its lines end in "\r\n" on Windows.
    local line said=0
    want="formicor-run: $closing"
    while IFS= read -r line; do
        # shellcheck disable=SC2053
        if [[ $line == $want ]]; then
            said=1
        fi
    done < <(tr -d '\r' <"$out/$colony.err")
    if [ "$said" -eq 0 ]; then
        echo "$colony: standard error does not close with: $closing" >&2
        failed=1
    fi
    if [ "$failed" -ne 0 ]; then
        cat "$out/$colony.out" "$out/$colony.err" >&2
        return 1
    fi
    echo "$colony: $completed frames, then: $(tail -n 1 "$out/$colony.out")"
}

status=0
check runner_abort 2 3 \
    "The match process ended in ExecAI of Asserter (team 0) at frame 3: abort() called." ||
    status=1
check runner_hang 1 2 "The match process ended in ExecAI of Spinner (team 0) at frame 2: no \
answer within 2300 ms, so it was stopped." || status=1
check fault_exit_in_step 2 3 "The match process ended in ExecAI of ExitInStep (team 0) at frame \
3: exit or _exit called with status 0." || status=1
# The exception depends on where the bad pointer is followed.
check fault_context_write 3 3 "The match process ended at frame 3, outside any plug-in call (the \
last call was to ContextScribbler (team 0)): exception EXCEPTION_* (*)." || status=1
exit $status
