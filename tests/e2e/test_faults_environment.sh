#!/usr/bin/env bash
# The real program with no sound device at all, with a sound device that
# fails to open, without its sound module, without the faces the build cut
# (字体), without a network and with one, and beside a system bus that
# takes connections and never answers (with a session bus present the sound
# library asks it as it starts): each time, in a fresh
# program folder, a practice session over every sound channel goes through,
# the program ends by Exit with status 0, no other window appears and the
# menu choices are in the settings file.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"
source "$(dirname "$0")/drive.sh"

# Each sets what comes before the program on its command line.
no_device() { START=(env SDL_AUDIODRIVER=no-such-driver); }
device_fails() { START=(env SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$E2E_WORK/no such folder/speaker.raw"); }
# Only the loopback interface; a user other than root needs a user namespace
# of its own for that.
offline()
{
    START=(unshare -n)
    [ "$(id -u)" = 0 ] || START=(unshare -r -n)
}
online() { START=(); }
# The program folder stripped of a part the build made: the program runs
# silently, or with the installed faces.
no_sound_module() { START=(); rm -f "$E2E_FOLDER"/libkelvane-sound.so*; }
no_cut_faces() { START=(); rm -rf "$E2E_FOLDER/字体"; }
# The test's session bus (lib.sh) stays: with one present the sound library
# asks the system bus as it starts.
silent_system_bus()
{
    local socket="$E2E_WORK/system_bus" log="$E2E_WORK/system_bus.log"
    /usr/bin/python3 "$(dirname "$0")/../window/silent_bus.py" "$socket" >"$log" &
    E2E_PIDS+=($!)
    e2e_until 5 "the stand-in bus did not start" grep -q ready "$log"
    START=(env "DBUS_SYSTEM_BUS_ADDRESS=unix:path=$socket")
}

for case in no_device device_fails no_sound_module no_cut_faces offline online silent_system_bus; do
    e2e_log "case $case"
    e2e_fresh_folder
    "$case"
    write_settings "$E2E_FOLDER/$SETTINGS_REL" "${SESSION_START[@]}"
    e2e_start "${START[@]}"
    practice_session
    got="$(settings_lines "$E2E_FOLDER/$SETTINGS_REL")"
    [ "$got" = "$SESSION_SETTINGS" ] || fail "$case: settings file reads '$got'"
    settings_whole "$E2E_FOLDER/$SETTINGS_REL" || fail "$case: the settings file is not whole"
    [ "$(cat "$E2E_FOLDER/v.sz")" = $'True\r' ] || fail "$case: news switch file: $(od -An -c "$E2E_FOLDER/v.sz")"
done
e2e_done
