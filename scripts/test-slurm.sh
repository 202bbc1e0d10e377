#!/usr/bin/env bash
# Runs the README's sweep examples as a user would: the GNU parallel line, the
# Slurm job array, and the plane's job array over tiles merged by --merge, on a one-node cluster that this script sets up (munge
# and slurmctld and slurmd on this machine, a configuration of their own in a
# scratch folder, ports that are free). Both commands are taken word for word
# from the README's text; the array is submitted over a few shards
# (`sbatch --array`), its parts merged as the README says, and each result
# must equal the one-process sweep byte for byte. The daemons are stopped at
# the end, also when a step fails. Installs what is missing first; builds
# vitrell-cli in build/ if it is not there. Exits non-zero when a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

if [ ! -x build/cli/vitrell-cli ]; then
    [ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target vitrell-cli --parallel "${VITRELL_JOBS:-2}"
fi
export PATH="$root/build/cli:$PATH"

scratch=$(mktemp -d /tmp/vitrell-slurm.XXXXXX)
daemons=()
finish() {
    local status=$?
    for pid in "${daemons[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${daemons[@]}"; do
        # Up to 10 s for each to go, then it is made to.
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
        kill -9 "$pid" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ]; then
        for log in "$scratch"/*.log; do
            [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }
        done
    fi
    rm -rf "$scratch"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

# The README's indented block that starts with the given line, up to the
# first line that does not continue it (a trailing backslash) or, with
# "block", up to the first blank line; without its indent.
readme_command() {
    awk -v start="$1" -v whole="${2:-}" '
        !on && index($0, start) == 1 { on = 1 }
        on {
            if (whole == "block" && $0 == "") exit
            print substr($0, 5)
            if (whole != "block" && $0 !~ /\\$/) exit
        }' README.md
}

# The README's indented block that starts with the first line given and
# holds the second, up to the first blank line; without its indent.
readme_block_with() {
    awk -v start="$1" -v holds="$2" '
        function done() { if (!printed && block != "" && index(block, holds)) { printf "%s", block; printed = 1; exit } }
        !on && index($0, start) == 1 { on = 1; block = "" }
        on {
            if ($0 == "") { done(); on = 0; block = ""; next }
            block = block substr($0, 5) "\n"
        }
        END { if (on) done() }' README.md
}

# The first block so begun is the sweep with its diagram.
sweep_line=$(readme_command "    vitrell-cli --separator . --h 0.007 --x0 0.1 --y0 0.1 --z0 0.1 --steps 30000")
parallel_line=$(readme_command "    parallel vitrell-cli")
sbatch_script=$(readme_command "    #!/bin/sh" block)
merge_line=$(readme_command "    sort -g part-")
plane_line=$(readme_command "    vitrell-cli --separator . --h 0.002 --x0 0.1 --y0 0.1 --z0 0.1 --steps 10000")
plane_script=$(readme_block_with "    #!/bin/sh" "--sweep q=")
plane_merge_line=$(readme_command "    vitrell-cli --merge plane-")
for text in sweep_line parallel_line sbatch_script merge_line plane_line plane_script \
    plane_merge_line; do
    if [ -z "${!text}" ]; then
        echo "test-slurm: the README's $text is not where this script looks for it" >&2
        exit 1
    fi
done

# The one-process sweep: the parallel line's vitrell-cli without its shard.
sweep_args=$(printf '%s\n' "$parallel_line" | tr -d '\\\n' | sed -e 's/^parallel //' \
    -e 's/ *:::.*//' -e 's/--shard [^ ]*//')
mkdir -p "$scratch/one"
(cd "$scratch/one" && eval "$sweep_args" > sweep.tsv)
values=$(wc -l < "$scratch/one/sweep.tsv")
echo "one process: $values values"

same_as_one_process() {
    if cmp "$1" "$scratch/one/sweep.tsv"; then
        echo "$2: the same $values lines, byte for byte"
    else
        echo "test-slurm: $2 differs from the one-process sweep" >&2
        return 1
    fi
}

# The README's sweep with its diagram, which the spread sweeps below repeat.
mkdir -p "$scratch/readme"
(cd "$scratch/readme" && eval "$(printf '%s\n' "$sweep_line" | tr -d '\\\n')")
same_as_one_process "$scratch/readme/sweep.tsv" "the README's sweep with its diagram"

# GNU parallel, as the README has it.
mkdir -p "$scratch/parallel"
(cd "$scratch/parallel" && bash -c "$parallel_line" 2> parallel.log)
same_as_one_process "$scratch/parallel/sweep.tsv" "GNU parallel"

# Two free ports for slurmctld and slurmd.
read -r ctld_port slurmd_port < <(python3 -c '
import socket
ports = []
sockets = [socket.socket() for _ in range(2)]
for s in sockets:
    s.bind(("127.0.0.1", 0))
    ports.append(s.getsockname()[1])
print(*ports)')

# munge with a key and a socket of its own.
mkdir -p "$scratch/munge" "$scratch/state" "$scratch/spool"
chmod 755 "$scratch/munge"
dd if=/dev/urandom of="$scratch/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$scratch/munge/munge.key"
munged --foreground --force --key-file="$scratch/munge/munge.key" \
    --socket="$scratch/munge/munge.socket" --pid-file="$scratch/munge/munged.pid" \
    --seed-file="$scratch/munge/munge.seed" --log-file="$scratch/munged.log" \
    > "$scratch/munged.out" 2>&1 &
daemons+=("$!")

host=$(hostname -s)
user=$(id -un)
cat > "$scratch/slurm.conf" <<CONF
ClusterName=vitrelltest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$scratch/munge/munge.socket
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/slurmctld.log
SlurmdLogFile=$scratch/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/builtin
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
NodeName=vitrell0 NodeHostname=$host NodeAddr=127.0.0.1 CPUs=$(nproc) State=UNKNOWN
PartitionName=test Nodes=vitrell0 Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$scratch/slurm.conf"

# Waits up to 60 s for the munge socket, then starts the two daemons.
for _ in $(seq 300); do [ -S "$scratch/munge/munge.socket" ] && break; sleep 0.2; done
slurmctld -D -i > "$scratch/slurmctld.out" 2>&1 &
daemons+=("$!")
slurmd -D -N vitrell0 > "$scratch/slurmd.out" 2>&1 &
daemons+=("$!")

# The node is idle once slurmd has registered with slurmctld.
for _ in $(seq 300); do
    state=$(sinfo -h -N -n vitrell0 -o %t 2>/dev/null || true)
    [ "$state" = idle ] && break
    sleep 0.2
done
if [ "$state" != idle ]; then
    echo "test-slurm: the node did not come up (state '${state:-none}')" >&2
    exit 1
fi
echo "one-node Slurm cluster up"

# The README's job array over 4 shards, waited for, merged as the README says.
mkdir -p "$scratch/array"
printf '%s\n' "$sbatch_script" > "$scratch/array/sweep.sbatch"
(cd "$scratch/array" && timeout 300 sbatch --wait --array=1-4 --output=/dev/null sweep.sbatch)
(cd "$scratch/array" && bash -c "$merge_line")
same_as_one_process "$scratch/array/sweep.tsv" "Slurm job array over 4 shards"

# The README's plane, in one process and as a job array over its tiles in 4
# shards, merged by --merge as the README says: the same bytes.
mkdir -p "$scratch/plane-one" "$scratch/plane"
(cd "$scratch/plane-one" && eval "$(printf '%s\n' "$plane_line" | tr -d '\\\n')")
printf '%s\n' "$plane_script" > "$scratch/plane/plane.sbatch"
(cd "$scratch/plane" && timeout 600 sbatch --wait --array=1-4 --output=/dev/null plane.sbatch)
(cd "$scratch/plane" && bash -c "$plane_merge_line")
if cmp "$scratch/plane/plane.tsv" "$scratch/plane-one/plane.tsv"; then
    echo "the plane's job array over 4 shards, merged: the same $(wc -l < "$scratch/plane/plane.tsv") cells, byte for byte"
else
    echo "test-slurm: the plane's merged job array differs from the one-process plane" >&2
    exit 1
fi
