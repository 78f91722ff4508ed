#!/usr/bin/env bash
# The real program with its recordings missing, emptied, turned to noise or
# damaged: each time, in a fresh program folder, a practice session over
# every sound channel goes through (silently, or with the damaged sound),
# the program ends by Exit with status 0, no other window appears and the
# menu choices are in the settings file.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"
source "$(dirname "$0")/drive.sh"

SOUNDS="$E2E_FOLDER/声音"

no_recordings() { rm -rf "$SOUNDS"; }
empty_recordings() { find "$SOUNDS" -type f -exec truncate -s 0 {} +; }
# Same size, so that nothing looks cut short: only the bytes are wrong.
noise_recordings()
{
    local file
    while IFS= read -r -d '' file; do
        head -c "$(stat -c %s "$file")" /dev/urandom >"$file.noise"
        mv "$file.noise" "$file"
    done < <(find "$SOUNDS" -type f -print0)
}
# One byte in fifty replaced by chance behind the first 400 (the tags and
# the first frame, which give the stream's length): the decoder plays the
# damaged frames. The seed is in the log, to repeat a failure.
damaged_recordings()
{
    local seed=$RANDOM
    e2e_log "damage seed $seed"
    find "$SOUNDS" -type f -print0 | xargs -0 perl -e '
        srand(shift);
        for my $name (@ARGV) {
            open my $f, "+<:raw", $name or die "$name: $!";
            local $/;
            my $d = <$f>;
            my $n = length $d;
            next if $n <= 400;
            substr($d, 400 + int(rand($n - 400)), 1) = chr(int(rand(256))) for 1 .. $n / 50;
            seek $f, 0, 0;
            print $f $d;
            close $f;
        }' "$seed"
}

for spoil in no_recordings empty_recordings noise_recordings damaged_recordings; do
    e2e_log "case $spoil"
    e2e_fresh_folder
    "$spoil"
    write_settings "$E2E_FOLDER/$SETTINGS_REL" "${SESSION_START[@]}"
    e2e_start
    practice_session
    # A program folder without 声音 is no portable copy: it counts as an
    # installed one, whose choices go to the user's folder.
    saved="$E2E_FOLDER"
    [ -d "$SOUNDS" ] || saved="$XDG_CONFIG_HOME/Kelvane"
    got="$(settings_lines "$saved/$SETTINGS_REL")"
    [ "$got" = "$SESSION_SETTINGS" ] || fail "$spoil: settings file reads '$got'"
    settings_whole "$saved/$SETTINGS_REL" || fail "$spoil: the settings file is not whole"
    [ "$(cat "$saved/v.sz")" = $'True\r' ] || fail "$spoil: news switch file: $(od -An -c "$saved/v.sz")"
    rm -rf "$XDG_CONFIG_HOME"
done
e2e_done
