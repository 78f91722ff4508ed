#!/usr/bin/env bash
# Start-up to the first shown window, Kelvane against a bare Qt window, on a
# private Xvfb display: median of several runs of each, taken alternately.
# Two moments of each start: the window mapped (shown), and the first
# drawing in it (shown with its content), both from exec.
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

source "$(dirname "$0")/../lib.sh"
bench_display
log="$bench_work/log"

probe="$build/bench/startup/bench_first_frame"

# "MAP FRAME": milliseconds from exec to the window with the given title
# mapped, and to the first drawing in it, from the X server's own events.
time_to_window()
{
    local exe="$1" title="$2" line
    line="$("$probe" "$title" "$exe" 2>"$log")" || {
        echo "$exe: $(cat "$log")" >&2
        exit 1
    }
    line="${line#map_ms=}"
    echo "${line%% frame_ms=*} ${line##*frame_ms=}"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# One warm-up of each, so both read their libraries from the page cache.
time_to_window "$bare" "Bare 1.0" >/dev/null
time_to_window "$label" "Label 1.0" >/dev/null
time_to_window "$program" "Kelvane 8.00" >/dev/null
time_to_window "$installed" "Kelvane 8.00" >/dev/null
: >"$log.bare"; : >"$log.label"; : >"$log.kelvane"; : >"$log.installed"
for _ in $(seq "$runs"); do
    time_to_window "$bare" "Bare 1.0" >>"$log.bare"
    time_to_window "$label" "Label 1.0" >>"$log.label"
    time_to_window "$program" "Kelvane 8.00" >>"$log.kelvane"
    time_to_window "$installed" "Kelvane 8.00" >>"$log.installed"
done
# Median of column $2 (1: mapped, 2: first drawing) of file $1.
column_median() { awk -v c="$2" '{ print $c }' "$1" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
b=$(column_median "$log.bare" 1)
l=$(column_median "$log.label" 1)
k=$(column_median "$log.kelvane" 1)
i=$(column_median "$log.installed" 1)
bf=$(column_median "$log.bare" 2)
lf=$(column_median "$log.label" 2)
kf=$(column_median "$log.kelvane" 2)
installed_frame=$(column_median "$log.installed" 2)
ratio=$(ratio "$k" "$b")
label_ratio=$(ratio "$k" "$l")
installed_ratio=$(ratio "$i" "$b")
echo "startup_ms bare=$b label=$l kelvane=$k ratio=$ratio ratio_to_label=$label_ratio" \
    "installed=$i installed_ratio=$installed_ratio runs=$runs"
echo "first_frame_ms bare=$bf label=$lf kelvane=$kf ratio=$(ratio "$kf" "$bf")" \
    "ratio_to_label=$(ratio "$kf" "$lf") installed=$installed_frame installed_ratio=$(ratio "$installed_frame" "$bf") runs=$runs"
