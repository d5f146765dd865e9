#!/bin/sh
# Plays the matches of a tournament plan as a Slurm job array: array task N
# runs line N of the plan and keeps its output in results/N.jsonl, followed by
# a line {"runner_exit_status": S, "command": "LINE"} that says how the runner
# ended (S above 128: ended by signal S - 128) and which line it ran. A task whose runner fails still leaves its
# file, so that import records the match as failed, and the task ends with the
# runner's status.
#
#   formicor-tournament plan --db results.sqlite COLONY... > matches.txt
#   mkdir -p results
#   sbatch --array=1-$(wc -l < matches.txt) scripts/slurm-tournament.sbatch matches.txt
#   # when the array is done:
#   formicor-tournament import --db results.sqlite results/*.jsonl
#   formicor-tournament report --db results.sqlite --report report.html
#
# The plan's lines hold absolute paths: the runner and the colonies must be
# at the same place on every node (a shared folder), or copied there first.
#SBATCH --job-name=formicor-tournament
#SBATCH --output=results/slurm-%A_%a.log
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
set -eu
PLAN=${1:-matches.txt}
OUT=${2:-results}
LINE=$(sed -n "${SLURM_ARRAY_TASK_ID}p" "$PLAN")
if [ -z "$LINE" ]; then
    echo "no line $SLURM_ARRAY_TASK_ID in $PLAN" >&2
    exit 1
fi
mkdir -p "$OUT"
# Write to a temporary name first, so that an interrupted task leaves no
# half file among the results.
PART="$OUT/$SLURM_ARRAY_TASK_ID.jsonl.part"
STATUS=0
sh -c "$LINE" > "$PART" || STATUS=$?
QUOTED=$(printf '%s' "$LINE" | sed 's/\\/\\\\/g; s/"/\\"/g')
printf '{"runner_exit_status": %d, "command": "%s"}\n' "$STATUS" "$QUOTED" >> "$PART"
mv "$PART" "$OUT/$SLURM_ARRAY_TASK_ID.jsonl"
exit "$STATUS"
