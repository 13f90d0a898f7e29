#!/usr/bin/env bash
# A single-node Slurm cluster for tests and for trying velmoor-sim --slurm on one machine, with no systemd
# and no cgroups: munged, slurmctld and slurmd run from Debian's packages (scripts/install-deps.sh) with
# their configuration, keys, state and logs under DIR, on free ports.
#
#     scripts/slurm-fixture.sh up DIR     start it, wait until the node is idle, print the SLURM_CONF to export
#     scripts/slurm-fixture.sh down DIR   cancel what is left, stop the daemons it started
set -euo pipefail

usage() {
    echo "usage: $0 up|down DIR" >&2
    exit 2
}

[ $# -eq 2 ] || usage
command=$1
dir=$(mkdir -p "$2" && cd "$2" && pwd)
conf="$dir/etc/slurm.conf"
node=velmoor-node

# Every process of the fixture carries its SLURM_CONF in its environment (the daemons, the steps they start,
# the jobs' programs): that, not a program name, tells them from other processes on the machine.
fixture_pids() {
    local proc pid
    for proc in /proc/[0-9]*; do
        pid=${proc#/proc/}
        [ "$pid" = "$$" ] && continue
        if { tr '\0' '\n' < "$proc/environ"; } 2>/dev/null | grep -qxF "SLURM_CONF=$conf"; then
            echo "$pid"
        fi
    done
}

# A TCP port on the loopback that nothing listens on.
free_port() {
    local port
    for _ in $(seq 200); do
        port=$((20000 + RANDOM % 30000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
    echo "no free port found" >&2
    exit 1
}

stop_pids() {
    local pids=("$@") pid
    [ ${#pids[@]} -eq 0 ] && return
    kill -TERM "${pids[@]}" 2>/dev/null || true
    for _ in $(seq 100); do
        local alive=()
        for pid in "${pids[@]}"; do
            kill -0 "$pid" 2>/dev/null && alive+=("$pid")
        done
        [ ${#alive[@]} -eq 0 ] && return
        sleep 0.1
    done
    kill -KILL "${pids[@]}" 2>/dev/null || true
}

up() {
    for program in munged mungekey slurmctld slurmd sinfo; do
        command -v "$program" >/dev/null || { echo "$program is missing: run scripts/install-deps.sh" >&2; exit 1; }
    done
    if [ -f "$dir/pids" ]; then
        echo "a fixture already runs in $dir; take it down first" >&2
        exit 1
    fi
    mkdir -p "$dir/etc" "$dir/munge" "$dir/state" "$dir/spool" "$dir/log" "$dir/run" "$dir/no-cgroup"
    chmod 700 "$dir/munge"
    user=$(id -un)
    cpus=$(nproc)
    memory=$(awk '/MemTotal/ { print int($2 / 1024 / 2) }' /proc/meminfo)
    ctld_port=$(free_port)
    slurmd_port=$(free_port)
    while [ "$slurmd_port" = "$ctld_port" ]; do slurmd_port=$(free_port); done

    rm -f "$dir/munge/munge.key"
    mungekey --create --keyfile="$dir/munge/munge.key" >/dev/null
    chmod 600 "$dir/munge/munge.key"

    cat > "$conf" <<CONF
ClusterName=velmoor-fixture
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=$user
SlurmdUser=$user
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.socket
CredType=cred/munge
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/run/slurmctld.pid
SlurmdPidFile=$dir/run/slurmd.pid
SlurmctldLogFile=$dir/log/slurmctld.log
SlurmdLogFile=$dir/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
SlurmdParameters=config_overrides
MailProg=/bin/true
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=$memory State=UNKNOWN
PartitionName=debug Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
    # slurmd loads a cgroup plugin at start whatever the other plugins are; pointed at an empty folder it
    # loads without using one.
    cat > "$dir/etc/cgroup.conf" <<CONF
CgroupPlugin=cgroup/v1
CgroupMountpoint=$dir/no-cgroup
CgroupAutomount=no
CONF

    export SLURM_CONF="$conf"
    munged --socket="$dir/munge/munge.socket" --key-file="$dir/munge/munge.key" \
        --pid-file="$dir/run/munged.pid" --log-file="$dir/log/munged.log" --seed-file="$dir/munge/munged.seed" \
        --force 2>>"$dir/log/munged.log"
    slurmctld -i 2>>"$dir/log/slurmctld.log"
    slurmd -N "$node" 2>>"$dir/log/slurmd.log"
    : > "$dir/pids"
    for daemon in munged slurmctld slurmd; do
        for _ in $(seq 50); do
            [ -s "$dir/run/$daemon.pid" ] && break
            sleep 0.1
        done
        if [ ! -s "$dir/run/$daemon.pid" ]; then
            echo "$daemon did not start; see $dir/log/$daemon.log" >&2
            down
            exit 1
        fi
        cat "$dir/run/$daemon.pid" >> "$dir/pids"
    done
    for _ in $(seq 600); do
        if [ "$(sinfo --noheader --nodes="$node" --format=%T 2>/dev/null)" = "idle" ]; then
            echo "export SLURM_CONF=$conf"
            return
        fi
        sleep 0.1
    done
    echo "the node did not become idle within 60 s; see $dir/log" >&2
    down
    exit 1
}

down() {
    if [ -f "$dir/pids" ]; then
        # SLURM_CONF goes to scancel alone: this script's own processes must not look like the fixture's.
        if command -v scancel >/dev/null; then
            SLURM_CONF="$conf" timeout 20 scancel --user="$(id -un)" 2>/dev/null || true
        fi
        mapfile -t daemons < "$dir/pids"
        # The daemons last, in reverse: slurmd, slurmctld, munged.
        local reversed=()
        for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do
            reversed+=("${daemons[$i]}")
        done
        for pid in "${reversed[@]}"; do
            stop_pids "$pid"
        done
        rm -f "$dir/pids"
    fi
    # Steps and jobs that outlived their daemons.
    mapfile -t left < <(fixture_pids)
    stop_pids "${left[@]}"
}

case "$command" in
up) up ;;
down) down ;;
*) usage ;;
esac
