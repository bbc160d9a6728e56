#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times Tidemark's size walk and full scan against `du -s` of the same tree.

Each round runs `du -s HOME`, then `tidemark_scan_bench size HOME` and
`tidemark_scan_bench scan HOME CATALOGUE` with each thread count asked for,
one after the other (warm cache, after warm-up rounds), so a drift in machine
speed hits them all alike. Prints the median wall and CPU time of each, the
medians of the per-round ratios to du, and the peak resident memory of one
run of each.
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import time

GNU_TIME = "/usr/bin/time"


def cpu_of_children():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run(command):
    """Wall and CPU (user + system) seconds of one run of `command`."""
    cpu = cpu_of_children()
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}")
    return wall, cpu_of_children() - cpu


def peak_mib(command):
    """Peak resident memory of one run, from GNU time: a child of Python
    would report Python's own size, which Linux carries across exec."""
    if not os.path.exists(GNU_TIME):
        return float("nan")
    result = subprocess.run([GNU_TIME, "-f", "%M", *command], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    return int(result.stderr.strip().splitlines()[-1]) / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench", help="path of the tidemark_scan_bench program")
    parser.add_argument("home", help="the synthetic home to measure")
    parser.add_argument("catalogue", help="the rules.json to scan with")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--threads", default="1,0",
                        help="comma-separated thread counts to run with; 0 is one per core (at least 2)")
    args = parser.parse_args()

    commands = {"du -s": ["du", "-s", args.home]}
    for threads in args.threads.split(","):
        label = f"{threads} thr" if threads != "0" else f"{max(2, os.cpu_count() or 1)} thr (default)"
        commands[f"size, {label}"] = [args.bench, "size", args.home, "--threads", threads]
        commands[f"scan, {label}"] = [args.bench, "scan", args.home, args.catalogue, "--threads", threads]
    walls = {name: [] for name in commands}
    cpus = {name: [] for name in commands}
    for round_number in range(args.warmup + args.rounds):
        for name, command in commands.items():
            wall, cpu = run(command)
            if round_number >= args.warmup:
                walls[name].append(wall)
                cpus[name].append(cpu)

    print(f"{args.rounds} rounds after {args.warmup} warm-up rounds, warm cache")
    print(f"{'':24} {'wall s':>8} {'wall/du':>8} {'cpu s':>8} {'cpu/du':>8} {'peak MiB':>9}  (medians)")
    for name, command in commands.items():
        wall_ratio = statistics.median(w / d for w, d in zip(walls[name], walls["du -s"]))
        cpu_ratio = statistics.median(c / d for c, d in zip(cpus[name], cpus["du -s"]))
        print(f"{name:24} {statistics.median(walls[name]):8.3f} {wall_ratio:8.3f} "
              f"{statistics.median(cpus[name]):8.3f} {cpu_ratio:8.3f} {peak_mib(command):9.1f}")


if __name__ == "__main__":
    main()
