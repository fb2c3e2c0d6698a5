#!/usr/bin/env bash
# Runs a nuv-sim search or test in N shards with GNU parallel, then merges the shard files into
# the result one machine running the whole work gives.
#
#   scripts/shard-parallel.sh N WORKDIR search|test [nuv-sim options ...]
#
# The shard files go to WORKDIR (shard-I.jsonl), a search's ranking file too; the merged report is
# printed. Options after the command are nuv-sim's (--seed, --runs, --csv FILE, --json ...);
# --seed is needed, so that every shard deals the shoes of the same work. A --csv FILE asked of a
# search gives the merged rows in FILE; a test's rows stay in WORKDIR/shard-I.csv, one file a shard.
#
# Environment:
#   NUV_SIM        the nuv-sim to run (default: nuv-sim on the PATH)
#   PARALLEL_OPTS  more options for parallel, e.g. "--sshloginfile hosts --return shard-{}.jsonl
#                  --cleanup" to run the shards on other machines (each needs nuv-sim, and the
#                  WORKDIR path is then relative to each machine's login folder)
set -euo pipefail
if [ $# -lt 3 ]; then
    sed -n '4,6p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
shards=$1 workdir=$2 command=$3
shift 3
sim=${NUV_SIM:-nuv-sim}
# A path to nuv-sim is made absolute: the shards run in WORKDIR.
case $sim in */*) sim=$(realpath -m "$sim") ;; esac

# --csv and --json belong to the merge: a shard with --csv keeps its rows in its shard file too.
# A test's merge takes no --csv (the rows of a test stop at each shard's own first losing run).
shard_args=() merge_args=()
while [ $# -gt 0 ]; do
    case $1 in
    --csv)
        shard_args+=(--csv "shard-{}.csv")
        if [ "$command" = search ]; then merge_args+=(--csv "$(realpath -m "$2")"); fi
        shift 2
        ;;
    --json) merge_args+=(--json); shift ;;
    --threads) shard_args+=("$1" "$2"); merge_args+=("$1" "$2"); shift 2 ;;
    *) shard_args+=("$1"); shift ;;
    esac
done

mkdir -p "$workdir"
cd "$workdir"
rm -f shard-*.jsonl shard-*.csv
# shellcheck disable=SC2086 # PARALLEL_OPTS is a list of options
seq 0 $((shards - 1)) | parallel --will-cite --halt now,fail=1 ${PARALLEL_OPTS:-} \
    "$sim" "$command" "${shard_args[@]}" --shard "{}/$shards" --out "shard-{}.jsonl" '>/dev/null'
if [ "$command" = search ]; then merge_args+=(--dir .); fi
"$sim" merge "${merge_args[@]}" shard-*.jsonl
