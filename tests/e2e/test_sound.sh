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
size() { stat -c %s "$capture" 2>/dev/null || echo 0; }
loud() { awk -v p="$1" 'BEGIN { exit !(p > 0.05) }'; }
# Whether the capture holds $2 seconds of sound from byte offset $1 on.
holds() { [ "$(size)" -ge $(($1 + $(awk -v s="$2" 'BEGIN { print int(s * 176400) }'))) ]; }
# Waits until the capture holds $2 seconds from byte offset $1 on.
await_sound() { e2e_until 10 "the capture stopped growing at $(size) bytes" holds "$1" "$2"; }
# Sets LIT to the blinking key, waiting up to 10 s for one.
await_lit()
{
    lit_now()
    {
        e2e_shot "$E2E_WORK/lit.png"
        LIT="$(lit_key "$E2E_WORK/lit.png")"
        [ -n "$LIT" ]
    }
    e2e_until 10 "no key is lit during the run" lit_now
}

e2e_start

e2e_file_item s
# The run has begun once its target key blinks.
await_lit

before=$(size)
p=$(peak 0 "$(awk -v b="$before" 'BEGIN { print b / 176400 }')")
loud "$p" && fail "the speaker was not silent before any key: peak $p"

# A wrong key (Tab is never a target here): the warning sound.
at=$(size)
xdotool key Tab
await_sound "$at" 1
p=$(peak "$at" 1)
loud "$p" || fail "no warning sound after a wrong key: peak $p"
e2e_log "warning sound peak $p"
await_sound "$at" 1.5

# The blinking key: the effect sound.
await_lit
key="$LIT"
at=$(size)
xdotool key "$(key_name "$key")"
await_sound "$at" 1
p=$(peak "$at" 1)
loud "$p" || fail "no effect sound after pressing the blinking key $key: peak $p"
e2e_log "effect sound peak $p after key $key"
e2e_done
