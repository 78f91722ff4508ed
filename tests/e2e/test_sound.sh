#!/usr/bin/env bash
# What reaches the speaker during a run, captured by SDL's disk audio driver:
# silence before the run, the warning sound after a wrong key, the effect
# sound after pressing the blinking key.
export SDL_AUDIODRIVER=disk
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"

capture="$E2E_WORK/speaker.raw"
# The program keeps the device open only while it plays, and SDL's disk
# driver starts its file anew at every open: it writes into a FIFO instead,
# read into one growing file that keeps all that reached the speaker.
speaker="$E2E_WORK/speaker.fifo"
mkfifo "$speaker"
: >"$capture"
/usr/bin/python3 -c '
import sys
with open(sys.argv[2], "ab", 0) as out:
    while True:
        with open(sys.argv[1], "rb", 0) as fifo:
            while data := fifo.read(65536):
                out.write(data)
' "$speaker" "$capture" &
E2E_PIDS+=($!)
export SDL_DISKAUDIOFILE="$speaker"

# Keystroke sound 音效1 (no spoken names), error sound on, level 1.
printf ' 0\r\n 2\r\n 0\r\n 4\r\n-1\r\n-1\r\n 0\r\n 0\r\n' >"$E2E_FOLDER/数据库/Kelvane"

# Peak amplitude (0..1) of the capture from byte offset $1 on, $2 seconds
# long; 16-bit stereo at 44.1 kHz, 4 bytes a frame.
peak()
{
    local frames=$(( $1 / 4 ))
    sox -t raw -r 44100 -e signed -b 16 -c 2 "$capture" -n trim "${frames}s" "$2" stat 2>&1 |
        awk '/Maximum amplitude/ { print $3 }'
}
size() { stat -c %s "$capture"; }
loud() { awk -v p="$1" 'BEGIN { exit !(p > 0.05) }'; }

e2e_start
sleep 1

xdotool key alt+a
sleep 0.4
xdotool key s
sleep 5.6

before=$(size)
p=$(peak 0 "$(awk -v b="$before" 'BEGIN { print b / 176400 }')")
loud "$p" && fail "the speaker was not silent before any key: peak $p"

# A wrong key (Tab is never a target here): the warning sound.
at=$(size)
xdotool key Tab
sleep 1
[ -s "$capture" ] || fail "nothing reached the disk audio driver"
p=$(peak "$at" 1)
loud "$p" || fail "no warning sound after a wrong key: peak $p"
e2e_log "warning sound peak $p"
sleep 0.5

# The blinking key: the effect sound.
key=""
for _ in $(seq 20); do
    shot="$E2E_WORK/lit.png"
    e2e_shot "$shot"
    key="$(lit_key "$shot")"
    [ -n "$key" ] && break
    sleep 0.05
done
[ -n "$key" ] || fail "no key is lit during the run"
at=$(size)
xdotool key "$(key_name "$key")"
sleep 1
p=$(peak "$at" 1)
loud "$p" || fail "no effect sound after pressing the blinking key $key: peak $p"
e2e_log "effect sound peak $p after key $key"
e2e_done
