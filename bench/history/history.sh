#!/usr/bin/env bash
# The 成绩记录 window with 10,000 recorded runs of 20 targets each: the time
# from choosing it in the File menu to its first drawing, and the resident
# memory it adds to the program, on a private Xvfb display. Each run starts
# the program afresh on a copy of the seeded history (the history module is
# not loaded before the choice, as after a start with no run typed yet);
# median of several runs.
# Usage: bench/history/history.sh BUILD_DIR [RUNS] [HISTORY_RUNS]
set -euo pipefail
build="$(readlink -f "${1:-build}")"
runs="${2:-7}"
history_runs="${3:-10000}"
program_folder="$build/Kelvane"
seed="$build/bench/history/bench_history_seed"
frame="$build/bench/startup/bench_first_frame"

source "$(dirname "$0")/../lib.sh"
bench_display
work="$bench_work"
pid=""

# One seeding, copied for every run.
QT_QPA_PLATFORM=offscreen "$seed" "$work/seeded.sqlite" "$history_runs" 20
printf 'seeded: %s runs, %s\n' "$history_runs" "$(du -h "$work/seeded.sqlite" | cut -f1)" >&2

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# Waits until the resident memory has not changed for half a second.
settled_rss()
{
    local last=-1 now same=0
    while [ "$same" -lt 5 ]; do
        now="$(rss_kb)"
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last="$now"
        sleep 0.1
    done
    echo "$last"
}
menus_open() { [ "$(xdotool search --onlyvisible --class . 2>/dev/null | while read -r w; do
    xwininfo -id "$w" | grep -q 'Override Redirect State: yes' && echo x; done | wc -l)" = "$1" ]; }

: >"$work/frames"
: >"$work/memory"
for _ in $(seq "$runs"); do
    rm -rf "$work/program"
    cp -a "$program_folder" "$work/program"
    rm -rf "$work/program/数据库/history.sqlite"*
    cp "$work/seeded.sqlite" "$work/program/数据库/history.sqlite"
    (cd "$work" && exec "$work/program/Kelvane") >"$work/program.log" 2>&1 &
    pid=$!
    bench_pids+=("$pid")
    wid=""
    for _ in $(seq 200); do
        wid="$(xdotool search --onlyvisible --name '^Kelvane 8\.00$' 2>/dev/null | head -n 1 || true)"
        [ -n "$wid" ] && break
        sleep 0.05
    done
    [ -n "$wid" ] || { echo "the program did not show its window" >&2; exit 1; }
    grep -q kelvane-history "/proc/$pid/maps" && { echo "the history module is loaded at start" >&2; exit 1; }
    xdotool windowfocus --sync "$wid"
    before="$(settled_rss)"
    xdotool key alt+a
    until menus_open 1; do sleep 0.02; done
    "$frame" --sender "Kelvane - 成绩记录" xdotool key r | sed 's/.*frame_ms=//' >>"$work/frames"
    after="$(settled_rss)"
    echo "$after $before" | awk '{ printf "%.1f\n", ($1 - $2) / 1024 }' >>"$work/memory"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
done
printf 'history_window runs=%s frame_ms=%s added_mb=%s\n' "$history_runs" \
    "$(median <"$work/frames")" "$(median <"$work/memory")"
printf 'history_window_all frame_ms=%s added_mb=%s\n' \
    "$(paste -sd, "$work/frames")" "$(paste -sd, "$work/memory")"
