#!/usr/bin/env bash
# Resident memory at start, split by mapping: starts the program STARTS
# times in a fresh program folder on a private Xvfb display, one at a time,
# and 3 s after its window shows reads VmRSS and the resident kilobytes of
# /proc/PID/smaps summed by file (the heap, the executable, each library).
# Prints one "start rss_kb=N" line a start, then the median of each mapping
# over the starts, largest first: two builds' outputs side by side show
# where a difference in memory at start lies.
# Usage: bench/process/startmemory.sh BUILD_DIR [STARTS]
set -euo pipefail
build="$(readlink -f "${1:-build}")"
starts="${2:-5}"

source "$(dirname "$0")/../lib.sh"
work="$bench_work"
bench_display

window() { xdotool search --onlyvisible --pid "$1" --name '^Kelvane 8\.00$' 2>/dev/null | head -n 1 || true; }

for start in $(seq "$starts"); do
    rm -rf "$work/Kelvane"
    cp -a "$build/Kelvane" "$work/Kelvane"
    "$work/Kelvane/Kelvane" >/dev/null 2>&1 &
    pid=$!
    bench_pids+=("$pid")
    for _ in $(seq 400); do
        [ -n "$(window "$pid")" ] && break
        sleep 0.05
    done
    sleep 3
    echo "start rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")"
    # "Rss:" follows each mapping's header line; anonymous mappings but the
    # heap and the stack count together.
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]"; sub(/.*\//, "", name) }
         /^Rss:/ { kb[name] += $2 }
         END { for (n in kb) print n, kb[n] }' "/proc/$pid/smaps" >"$work/smaps.$start"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done

python3 - "$work" "$starts" <<'PY2'
import glob, statistics, sys

work, starts = sys.argv[1], int(sys.argv[2])
found = {}
for path in glob.glob(work + "/smaps.*"):
    for line in open(path):
        name, kb = line.rsplit(" ", 1)
        found.setdefault(name, []).append(int(kb))
# A mapping missing from a start counts as 0 kB there.
medians = {n: statistics.median(v + [0] * (starts - len(v))) for n, v in found.items()}
for name, kb in sorted(medians.items(), key=lambda item: -item[1]):
    print(f"{name} {kb:g}")
PY2
