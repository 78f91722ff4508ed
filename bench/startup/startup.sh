#!/usr/bin/env bash
# Start-up to the first shown window, Kelvane against a bare Qt window, on a
# private Xvfb display: median of several runs of each, taken alternately.
# The installed tree in BUILD_DIR/installed (scripts/bench lays it out) is
# measured too, with a configuration folder of its own.
# Usage: bench/startup/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build="$(readlink -f "${1:-build}")"
runs="${2:-15}"
program="$build/Kelvane/Kelvane"
installed="$build/installed/bin/kelvane"
bare="$build/bench/startup/bench_bare_window"
label="$build/bench/startup/bench_label_window"

log="$(mktemp)"
fifo="$(mktemp -u)"
mkfifo "$fifo"
# -noreset: the server would otherwise reset when its last client leaves and
# refuse connections for a moment.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
export XDG_CONFIG_HOME
XDG_CONFIG_HOME="$(mktemp -d)"
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$fifo" "$XDG_CONFIG_HOME"' EXIT
read -r -t 20 number <"$fifo"
export DISPLAY=":$number" SDL_AUDIODRIVER=dummy
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
unset QT_QPA_PLATFORM

# Milliseconds from exec to a viewable window with the given title.
time_to_window()
{
    local exe="$1" title="$2" start pid wid
    start=$(date +%s%N)
    "$exe" >"$log" 2>&1 &
    pid=$!
    wid=""
    while [ -z "$wid" ]; do
        wid="$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)"
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$exe ended before showing its window: $(cat "$log")" >&2
            exit 1
        fi
    done
    echo $(( ($(date +%s%N) - start) / 1000000 ))
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# One warm-up of each, so both read their libraries from the page cache.
time_to_window "$bare" "Bare 1.0" >/dev/null
time_to_window "$label" "Label 1.0" >/dev/null
time_to_window "$program" "Kelvane 8.00" >/dev/null
time_to_window "$installed" "Kelvane 8.00" >/dev/null
bare_times=() label_times=() kelvane_times=() installed_times=()
for _ in $(seq "$runs"); do
    bare_times+=("$(time_to_window "$bare" "Bare 1.0")")
    label_times+=("$(time_to_window "$label" "Label 1.0")")
    kelvane_times+=("$(time_to_window "$program" "Kelvane 8.00")")
    installed_times+=("$(time_to_window "$installed" "Kelvane 8.00")")
done
b=$(printf '%s\n' "${bare_times[@]}" | median)
l=$(printf '%s\n' "${label_times[@]}" | median)
k=$(printf '%s\n' "${kelvane_times[@]}" | median)
i=$(printf '%s\n' "${installed_times[@]}" | median)
ratio=$(awk -v k="$k" -v b="$b" 'BEGIN { printf "%.2f", k / b }')
label_ratio=$(awk -v k="$k" -v l="$l" 'BEGIN { printf "%.2f", k / l }')
installed_ratio=$(awk -v i="$i" -v b="$b" 'BEGIN { printf "%.2f", i / b }')
echo "startup_ms bare=$b label=$l kelvane=$k ratio=$ratio ratio_to_label=$label_ratio" \
    "installed=$i installed_ratio=$installed_ratio runs=$runs"
