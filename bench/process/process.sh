#!/usr/bin/env bash
# What the running program costs the machine, on a private Xvfb display with
# SDL's dummy audio driver, Kelvane beside the bare Qt window:
#   - resident memory (VmRSS) 3 s after the window is shown;
#   - CPU time (user + system, /proc/PID/stat) over SECONDS of idling, both
#     started side by side, Kelvane's also by thread (user interface, SDL's
#     audio thread), and the same to the nanosecond from the scheduler's
#     run times of every thread;
#   - the same idle CPU time of two more copies, the news switch on (the
#     pop-up timer asks the connection state every second): one beside a
#     system bus (a dbus-daemon of its own, no network service on it, so
#     the interfaces answer), one where no system bus runs;
#   - Kelvane's CPU time over SECONDS of a practice run (level 3, spoken key
#     names) with a key pressed every 200 ms, and its resident memory after.
# Usage: bench/process/process.sh BUILD_DIR [SECONDS]
set -euo pipefail
build="$(readlink -f "${1:-build}")"
seconds="${2:-30}"
bare="$build/bench/startup/bench_bare_window"

source "$(dirname "$0")/../lib.sh"
work="$bench_work"

# A fresh program folder: the defaults, as at a first start.
cp -a "$build/Kelvane" "$work/Kelvane"
program="$work/Kelvane/Kelvane"

bench_display

ticks_per_second=$(getconf CLK_TCK)
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# utime + stime in clock ticks; the name in brackets may hold blanks.
cpu() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# The same for one thread: the user-interface thread, or SDL's audio thread.
main_cpu() { sed 's/^.*) //' "/proc/$1/task/$1/stat" | awk '{ print $12 + $13 }'; }
audio_cpu()
{
    local task
    for task in /proc/"$1"/task/*; do
        if [[ "$(cat "$task/comm")" == SDLAudio* ]]; then
            sed 's/^.*) //' "$task/stat" | awk '{ print $12 + $13 }'
            return
        fi
    done
    echo 0
}
# Run time in nanoseconds of each thread, "TID NS" a line
# (/proc/PID/task/TID/schedstat): exact where the clock ticks above come in
# 10 ms steps, one of which is already 0.033 % of 30 s.
thread_ns()
{
    local task
    for task in /proc/"$1"/task/*; do
        echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat" 2>/dev/null || echo 0)"
    done
}
# Percent of one core between two thread_ns files over wall-clock seconds $3
# to $4; a thread started in between counts from zero.
ns_percent()
{
    awk -v s="$3" -v e="$4" 'NR == FNR { before[$1] = $2; next }
        { total += $2 - (($1 in before) ? before[$1] : 0) }
        END { printf "%.3f", 100 * total / 1e9 / (e - s) }' "$1" "$2"
}
now() { date +%s.%N; }
# Percent of one core: CPU ticks $1 to $2 over wall-clock seconds $3 to $4.
percent() { awk -v a="$1" -v b="$2" -v t="$ticks_per_second" -v s="$3" -v e="$4" 'BEGIN { printf "%.2f", 100 * (b - a) / t / (e - s) }'; }
# The window titled $1, of process $2 where given.
window() { xdotool search --onlyvisible ${2:+--pid "$2"} --name "$1" 2>/dev/null | head -n 1 || true; }
await_window()
{
    for _ in $(seq 400); do
        [ -n "$(window "$1" "${2:-}")" ] && return 0
        sleep 0.05
    done
    echo "no window '$1'" >&2
    exit 1
}

"$bare" >/dev/null 2>&1 &
bare_pid=$!
bench_pids+=("$bare_pid")
"$program" >/dev/null 2>&1 &
kelvane_pid=$!
bench_pids+=("$kelvane_pid")
# The two copies for the system bus, each in a fresh program folder of its
# own (a fresh folder has no v.sz: the news switch is on).
dbus-daemon --session --nofork --address="unix:path=$work/system_bus" >/dev/null 2>&1 &
bench_pids+=($!)
for _ in $(seq 250); do
    [ -S "$work/system_bus" ] && break
    sleep 0.02
done
for copy in with_bus without_bus; do
    cp -a "$build/Kelvane" "$work/$copy"
done
DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus" "$work/with_bus/Kelvane" >/dev/null 2>&1 &
with_bus_pid=$!
bench_pids+=("$with_bus_pid")
DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/no_system_bus" "$work/without_bus/Kelvane" >/dev/null 2>&1 &
without_bus_pid=$!
bench_pids+=("$without_bus_pid")
await_window '^Bare 1\.0$'
for pid in "$kelvane_pid" "$with_bus_pid" "$without_bus_pid"; do
    await_window '^Kelvane 8\.00$' "$pid"
done
sleep 3
rss_bare=$(rss "$bare_pid")
rss_kelvane=$(rss "$kelvane_pid")

s0=$(now)
thread_ns "$bare_pid" >"$work/bare.ns0"
thread_ns "$kelvane_pid" >"$work/kelvane.ns0"
thread_ns "$with_bus_pid" >"$work/with_bus.ns0"
thread_ns "$without_bus_pid" >"$work/without_bus.ns0"
b0=$(cpu "$bare_pid")
k0=$(cpu "$kelvane_pid")
m0=$(main_cpu "$kelvane_pid")
a0=$(audio_cpu "$kelvane_pid")
sleep "$seconds"
b1=$(cpu "$bare_pid")
k1=$(cpu "$kelvane_pid")
m1=$(main_cpu "$kelvane_pid")
a1=$(audio_cpu "$kelvane_pid")
thread_ns "$bare_pid" >"$work/bare.ns1"
thread_ns "$kelvane_pid" >"$work/kelvane.ns1"
thread_ns "$with_bus_pid" >"$work/with_bus.ns1"
thread_ns "$without_bus_pid" >"$work/without_bus.ns1"
s1=$(now)
for pid in "$bare_pid" "$with_bus_pid" "$without_bus_pid"; do
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
done

# A run: Start from the File menu, the countdown, then a key every 200 ms.
wid="$(window '^Kelvane 8\.00$' "$kelvane_pid")"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key alt+a
sleep 0.4
xdotool key s
sleep 5.5
keys="$(head -c 4000 /dev/urandom | LC_ALL=C tr -dc 'a-z0-9')"
t0=$(now)
r0=$(cpu "$kelvane_pid")
rm0=$(main_cpu "$kelvane_pid")
ra0=$(audio_cpu "$kelvane_pid")
xdotool type --delay 200 "${keys:0:$((seconds * 5))}"
r1=$(cpu "$kelvane_pid")
rm1=$(main_cpu "$kelvane_pid")
ra1=$(audio_cpu "$kelvane_pid")
t1=$(now)
rss_run=$(rss "$kelvane_pid")

echo "process rss_kb bare=$rss_bare kelvane=$rss_kelvane ratio=$(awk -v k="$rss_kelvane" -v b="$rss_bare" 'BEGIN { printf "%.2f", k / b }')"
echo "process idle_cpu_percent bare=$(percent "$b0" "$b1" "$s0" "$s1") kelvane=$(percent "$k0" "$k1" "$s0" "$s1") kelvane_ui_thread=$(percent "$m0" "$m1" "$s0" "$s1") kelvane_audio_thread=$(percent "$a0" "$a1" "$s0" "$s1") seconds=$seconds"
echo "process idle_cpu_percent_exact bare=$(ns_percent "$work/bare.ns0" "$work/bare.ns1" "$s0" "$s1") kelvane=$(ns_percent "$work/kelvane.ns0" "$work/kelvane.ns1" "$s0" "$s1") seconds=$seconds"
echo "process idle_cpu_percent_system_bus with=$(ns_percent "$work/with_bus.ns0" "$work/with_bus.ns1" "$s0" "$s1") without=$(ns_percent "$work/without_bus.ns0" "$work/without_bus.ns1" "$s0" "$s1") seconds=$seconds"
echo "process run_cpu_percent kelvane=$(percent "$r0" "$r1" "$t0" "$t1") kelvane_ui_thread=$(percent "$rm0" "$rm1" "$t0" "$t1") kelvane_audio_thread=$(percent "$ra0" "$ra1" "$t0" "$t1") seconds=$seconds keys_per_second=5 rss_kb_after=$rss_run"
