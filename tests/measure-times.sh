#!/usr/bin/env bash
# Runs the unit, window and history tests of BUILD_DIR (by default the
# sanitizer build, build-asan/) as scripts/test-sanitizers does, with two busy
# processes beside the run so that both cores are taken, and prints every
# test's time beside its ctest TIMEOUT, slowest first, with the ratio of the
# two. A ratio under 3 is flagged: that limit leaves too little room.
# Usage: tests/measure-times.sh [BUILD_DIR] [ctest arguments...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(readlink -f "${1:-$root/build-asan}")"
shift || true
log="$(mktemp)"
busy=()
cleanup()
{
    local pid
    for pid in "${busy[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -f "$log" "$log.json"
}
trap cleanup EXIT

for _ in 1 2; do
    yes >/dev/null &
    busy+=($!)
done
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
ctest --test-dir "$build" -LE e2e -j "$(nproc)" "$@" | tee "$log" >&2 || true
echo "load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
ctest --test-dir "$build" -LE e2e --show-only=json-v1 "$@" >"$log.json"

python3 - "$log" "$log.json" <<'PY'
import json, re, sys

times = {}
for line in open(sys.argv[1]):
    m = re.search(r"Test +#\d+: (\S+) \.+\W*(\w+(?: \w+)*)\s+([\d.]+) sec", line)
    if m:
        times[m.group(1)] = (float(m.group(3)), m.group(2))
limits = {}
for test in json.load(open(sys.argv[2]))["tests"]:
    for prop in test.get("properties", []):
        if prop["name"] == "TIMEOUT":
            limits[test["name"]] = float(prop["value"])
print(f"{'test':70} {'seconds':>8} {'limit':>6} {'ratio':>6}")
for name, (secs, status) in sorted(times.items(), key=lambda item: -item[1][0]):
    limit = limits.get(name, 1500.0)  # ctest's own default
    ratio = limit / secs if secs > 0 else float("inf")
    flag = "" if ratio >= 3 and status == "Passed" else "  <--"
    print(f"{name:70} {secs:8.2f} {limit:6.0f} {ratio:6.1f} {status if status != 'Passed' else ''}{flag}")
PY
