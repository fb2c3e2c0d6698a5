#!/usr/bin/env bash
# Runs scripts/shard-slurm.sh on a real Slurm cluster of one node, this machine: starts munge,
# slurmctld and slurmd as root from a generated configuration in a temporary folder, shards a
# small search and a small test, waits for each merge job, and checks that the merged ranking
# file, CSV and report are those of the same work run whole. The services are stopped at the end,
# whatever happens.
#
#   scripts/check-slurm.sh [NUV_SIM]     (default: build/cli/nuv-sim)
#
# Without root it says so and skips (exit 0). Without the Slurm and munge programs, or when the
# services do not start, it skips too, except under CI=true, where that is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
sim=$(realpath "${1:-build/cli/nuv-sim}")
deadline=${SLURM_CHECK_SECONDS:-240}  # for the two works together, queueing included

skip() {
    echo "Slurm check skipped: $1"
    exit 0
}
# The last lines of the services' logs and of the jobs' output, once.
logs_shown=0
show_logs() {
    [ -n "${tmp:-}" ] && ((!logs_shown)) || return 0
    logs_shown=1
    for log in "$tmp"/{slurmctld,slurmd,munged}.log "$tmp"/*/shard-*.log "$tmp"/*/merged.out; do
        if [ -f "$log" ]; then echo "--- $log (last lines)"; tail -n 20 "$log"; fi
    done
}
# What CI must have: there it fails the run, elsewhere the check is skipped.
unavailable() {
    show_logs
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $1" >&2
        exit 1
    fi
    skip "$1"
}
[ "$(id -u)" -eq 0 ] || skip "it starts munged, slurmctld and slurmd, which needs root"
for program in munged slurmctld slurmd sbatch squeue sinfo scontrol; do
    command -v "$program" >/dev/null ||
        unavailable "$program is missing (scripts/setup.sh installs it)"
done
[ -x "$sim" ] || { echo "FAIL: no nuv-sim at $sim" >&2; exit 1; }

# The job scripts read the shard files in the work folders, so everything lives under one
# temporary folder that the jobs, run as root on this node, can reach.
tmp=$(mktemp -d /tmp/nuv-slurm.XXXXXX)
chmod 755 "$tmp"
# A service is gone once its process has ended (a zombie nobody has reaped yet counts as ended).
running() {
    local pid
    pid=$(cat "$1" 2>/dev/null) || return 1
    [ -n "$pid" ] && grep -qs '^State:[[:space:]]*[^Z]' "/proc/$pid/status"
}
stop() {
    local status=$? pidfiles=("$tmp/slurmd.pid" "$tmp/slurmctld.pid" "$tmp/munged.pid")
    for pidfile in "${pidfiles[@]}"; do
        if running "$pidfile"; then kill "$(cat "$pidfile")" 2>/dev/null || true; fi
    done
    # Each service gets five seconds to end on SIGTERM, then SIGKILL, before the folder goes.
    for _ in $(seq 50); do
        local alive=0
        for pidfile in "${pidfiles[@]}"; do running "$pidfile" && alive=1; done
        ((alive)) || break
        sleep 0.1
    done
    for pidfile in "${pidfiles[@]}"; do
        if running "$pidfile"; then kill -KILL "$(cat "$pidfile")" 2>/dev/null || true; fi
    done
    if ((status != 0)); then show_logs; fi
    rm -rf "$tmp"
    exit "$status"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# munge: a key of our own, the socket in the temporary folder; --force because that folder is
# not where munged expects it.
dd if=/dev/urandom of="$tmp/munge.key" bs=1024 count=1 status=none
chmod 600 "$tmp/munge.key"
munged --force --key-file="$tmp/munge.key" --socket="$tmp/munge.socket" \
    --pid-file="$tmp/munged.pid" --log-file="$tmp/munged.log" --seed-file="$tmp/munged.seed" \
    || unavailable "munged does not start (see above)"

host=$(hostname -s)
cores=$(nproc)
mkdir -p "$tmp/state" "$tmp/spool"
cat >"$tmp/slurm.conf" <<EOF
ClusterName=nuvcheck
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
SlurmctldPort=${SLURM_CHECK_PORT:-16817}
SlurmdPort=$((${SLURM_CHECK_PORT:-16817} + 1))
AuthType=auth/munge
AuthInfo=socket=$tmp/munge.socket
CredType=cred/munge
StateSaveLocation=$tmp/state
SlurmdSpoolDir=$tmp/spool
SlurmctldPidFile=$tmp/slurmctld.pid
SlurmdPidFile=$tmp/slurmd.pid
SlurmctldLogFile=$tmp/slurmctld.log
SlurmdLogFile=$tmp/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
NodeName=$host NodeAddr=127.0.0.1 CPUs=$cores State=UNKNOWN
PartitionName=check Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$tmp/slurm.conf
slurmctld -f "$SLURM_CONF" || unavailable "slurmctld does not start"
slurmd -f "$SLURM_CONF" || unavailable "slurmd does not start"

# The node is ready when it is idle.
for _ in $(seq 100); do
    state=$(sinfo --noheader --nodes "$host" --format %T 2>/dev/null || true)
    [ "$state" = idle ] && break
    sleep 0.2
done
[ "$state" = idle ] || unavailable "the node did not become idle (state: ${state:-none})"
echo "Slurm: one node $host, $cores cores, configuration in $tmp"

# The shard array and the merge job of a shard-slurm.sh submission, from its report line.
jobs_of() { sed -n 's/^shards: job array \([0-9]*\).*merge: job \([0-9]*\);.*/\1 \2/p' <<<"$1"; }
# Waits until the job has left the queue; fails when the deadline (end, in SECONDS) has passed.
wait_for() {
    local job=$1
    while squeue --noheader --jobs "$job" 2>/dev/null | grep -q .; do
        if ((SECONDS > end)); then
            echo "FAIL: job $job still queued or running after ${deadline}s" >&2
            squeue >&2 || true
            return 1
        fi
        sleep 0.5
    done
    # A job array has a state per task; every one must have completed.
    local states
    states=$(scontrol show job "$job" 2>/dev/null | grep -o 'JobState=[A-Z_]*' | sort -u)
    if [ -n "$states" ] && [ "$states" != JobState=COMPLETED ]; then
        echo "FAIL: job $job ended:" "${states//$'\n'/ }" >&2
        return 1
    fi
}
# The report without the figures that depend on the time taken or the file's place.
report() { sed -E 's/"(seconds|shoes_per_second|file)":[^,}]*,?//g' "$1"; }
same() {
    if cmp -s "$1" "$2"; then
        echo "same: $3"
    else
        echo "FAIL: $3 differs between the whole work and the merged shards" >&2
        diff "$1" "$2" | head -20 >&2 || true
        return 1
    fi
}

search=(--win-radius 4 --loss-radius 3 --shoes 30 --seed 8 --check-shoes 2000 --game cards)
test=(--runs 6 --shoes 400 --seed 11 --game cards)
mkdir -p "$tmp/whole"
"$sim" search "${search[@]}" --json --dir "$tmp/whole" --csv "$tmp/whole/search.csv" \
    >"$tmp/whole/search.json"
"$sim" test "${test[@]}" --json >"$tmp/whole/test.json"

# A relative path, as the README gives it: the script must make it absolute for the jobs.
NUV_SIM=$(realpath --relative-to=. "$sim")
export NUV_SIM
end=$((SECONDS + deadline))
out=$(scripts/shard-slurm.sh 3 "$tmp/search" search "${search[@]}" --json \
    --csv "$tmp/search/merged.csv")
echo "$out"
read -r search_shards search_merge < <(jobs_of "$out")
out=$(scripts/shard-slurm.sh 4 "$tmp/test" test "${test[@]}" --json --csv "$tmp/test/rows.csv")
echo "$out"
read -r test_shards test_merge < <(jobs_of "$out")
# The shards first: when one fails, its merge would wait for ever.
for job in "$search_shards" "$search_merge" "$test_shards" "$test_merge"; do wait_for "$job"; done

ranking=最优参数记录表_292_29.ini
same "$tmp/whole/$ranking" "$tmp/search/$ranking" "search ranking file $ranking"
same "$tmp/whole/search.csv" "$tmp/search/merged.csv" "search CSV"
same <(report "$tmp/whole/search.json") <(report "$tmp/search/merged.out") "search report"
same <(report "$tmp/whole/test.json") <(report "$tmp/test/merged.out") "test report"
for i in 0 1 2 3; do
    head -n 1 "$tmp/test/shard-$i.csv" | grep -qx 'run,shoe,hands,score,yuan' ||
        { echo "FAIL: the test's shard $i wrote no CSV" >&2; exit 1; }
done
echo "Slurm check passed"
