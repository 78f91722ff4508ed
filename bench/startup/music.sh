#!/usr/bin/env bash
# Remembered background music at start: milliseconds from the window's first
# drawing to the first sample of music that reaches the speaker (SDL's disk
# audio driver writing into a FIFO, paced as a sound card would take it),
# median of several starts on a private Xvfb display. A copy of the program
# folder holds a settings file with the music on.
# Usage: bench/startup/music.sh BUILD_DIR [RUNS] [PROGRAM_FOLDER]
#   PROGRAM_FOLDER: another build's program folder to measure the same way
#   (e.g. the previous version's, for a comparison in one run).
set -euo pipefail
build="$(readlink -f "${1:-build}")"
runs="${2:-15}"
source_folder="$(readlink -f "${3:-$build/Kelvane}")"
probe="$build/bench/startup/bench_first_frame"

source "$(dirname "$0")/../lib.sh"
bench_display
work="$bench_work"

cp -a "$source_folder" "$work/program"
mkdir -p "$work/program/数据库"
# The defaults with the background music on (the seventh line).
printf ' 0\r\n 1\r\n 2\r\n 4\r\n-1\r\n-1\r\n-1\r\n0\r\n' >"$work/program/数据库/Kelvane"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speaker"
mkfifo "$SDL_DISKAUDIOFILE"

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# "FRAME SOUND" in milliseconds from exec.
start_once()
{
    local line
    line="$("$probe" --sound "$SDL_DISKAUDIOFILE" "Kelvane 8.00" "$work/program/Kelvane" 2>/dev/null)"
    line="${line#*frame_ms=}"
    echo "${line%% sound_ms=*} ${line##*sound_ms=}"
}

start_once >/dev/null # warm-up: libraries into the page cache
: >"$work/runs"
for _ in $(seq "$runs"); do
    start_once >>"$work/runs"
done
missing=$(awk '$2 < 0' "$work/runs" | wc -l)
after=$(awk '$2 >= 0 { print $2 - $1 }' "$work/runs" | median)
max=$(awk '$2 >= 0 { print $2 - $1 }' "$work/runs" | sort -n | tail -n 1)
frame=$(awk '{ print $1 }' "$work/runs" | median)
echo "music_after_first_frame_ms median=$after max=$max first_frame=$frame silent=$missing runs=$runs"
