#!/usr/bin/env bash
# Submits a nuv-sim search or test as a Slurm job array of N shards, one shard a task, and a merge
# job that runs once every shard has succeeded.
#
#   scripts/shard-slurm.sh N WORKDIR search|test [nuv-sim options ...]
#
# WORKDIR must be a folder every node sees (a shared file system); the shard files go there as
# shard-<I>.jsonl, a search's ranking file too, and the merged report to merged.out. --seed is
# needed, so that every shard deals the shoes of the same work. --json and a search's --csv FILE
# (FILE on the shared file system) go to the merge; a test's rows stay in WORKDIR/shard-I.csv, one
# file a shard. Shard files of an earlier work in WORKDIR are removed first. More sbatch options (a
# partition, a time limit, --cpus-per-task) go in SBATCH_OPTS; NUV_SIM is the nuv-sim to run on
# the nodes (default: nuv-sim on their PATH).
set -euo pipefail
if [ $# -lt 3 ]; then
    sed -n '4,6p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
shards=$1 workdir=$(realpath -m "$2") command=$3
shift 3
sim=${NUV_SIM:-nuv-sim}
# A path to nuv-sim is made absolute: the jobs run in WORKDIR.
case $sim in */*) sim=$(realpath -m "$sim") ;; esac

shard_args=() merge_args=()
while [ $# -gt 0 ]; do
    case $1 in
    --csv)
        # shellcheck disable=SC2016 # the job's shell expands it
        shard_args+=(--csv 'shard-${SLURM_ARRAY_TASK_ID}.csv')
        if [ "$command" = search ]; then merge_args+=(--csv "$(realpath -m "$2")"); fi
        shift 2
        ;;
    --json) merge_args+=(--json); shift ;;
    *) shard_args+=("$(printf '%q' "$1")"); shift ;;
    esac
done
if [ "$command" = search ]; then merge_args+=(--dir .); fi
mkdir -p "$workdir"
# The merge reads every shard-*.jsonl there: none may be left from an earlier work.
rm -f "$workdir"/shard-*.jsonl "$workdir"/shard-*.csv

# Each task of the array runs the shard numbered by its task id; Slurm sets SLURM_ARRAY_TASK_ID.
# shellcheck disable=SC2086 # SBATCH_OPTS is a list of options
array=$(sbatch --parsable ${SBATCH_OPTS:-} --job-name nuv-shards --chdir "$workdir" \
    --array "0-$((shards - 1))" --output 'shard-%a.log' \
    --wrap "$(printf '%q' "$sim") $command ${shard_args[*]} --shard \${SLURM_ARRAY_TASK_ID}/$shards --out shard-\${SLURM_ARRAY_TASK_ID}.jsonl")
# shellcheck disable=SC2086
merge=$(sbatch --parsable ${SBATCH_OPTS:-} --job-name nuv-merge --chdir "$workdir" \
    --dependency "afterok:${array%%;*}" --output merged.out \
    --wrap "$(printf '%q' "$sim") merge $(printf '%q ' "${merge_args[@]}") shard-*.jsonl")
echo "shards: job array $array; merge: job $merge; the report will be in $workdir/merged.out"
