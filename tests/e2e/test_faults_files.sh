#!/usr/bin/env bash
# The real program with a read-only program folder, without its 数据库
# folder, and with its settings file replaced by garbage while it runs: each
# time, in a fresh program folder, a practice session goes through, the
# program ends by Exit with status 0 and no other window appears. A
# read-only folder stays as it was: its settings are the starting point and
# the choices go to the user's configuration folder. Without 数据库 no folder
# is created, yet the choices last while it runs; a choice made after the
# garbage writes a whole file.
# Writable files in folders that are not are written in place, in both
# layouts; FIFOs in place of the files never block.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"
source "$(dirname "$0")/drive.sh"

SETTINGS="$E2E_FOLDER/$SETTINGS_REL"

# Every file and folder in the program folder, with size and time.
listing() { find "$E2E_FOLDER" -mindepth 1 -printf '%P %y %s %T@\n' | sort; }

write_settings "$SETTINGS" "${SESSION_START[@]}"

# Read-only: as root a mode bit does not stop writes, so the program runs in
# a mount namespace of its own where the folder is bound read-only; nobody
# else sees that mount, and it goes with the program. Other users lose the
# write permission instead.
e2e_log "case read-only folder"
before="$(listing)"
if [ "$(id -u)" = 0 ]; then
    e2e_start unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" "$1" && exec "$2"' \
        read-only "$E2E_FOLDER"
else
    chmod -R a-w "$E2E_FOLDER"
    e2e_start
fi
practice_session
chmod -R u+w "$E2E_FOLDER"
[ "$(listing)" = "$before" ] || fail "the read-only folder changed: $(diff <(echo "$before") <(listing))"
got="$(settings_lines "$XDG_CONFIG_HOME/Kelvane/$SETTINGS_REL")"
[ "$got" = "$SESSION_SETTINGS" ] || fail "the user's settings file reads '$got'"
[ "$(cat "$XDG_CONFIG_HOME/Kelvane/v.sz")" = $'True\r' ] || fail "the user's news switch file"
rm -rf "$XDG_CONFIG_HOME"

e2e_log "case no 数据库 folder"
e2e_fresh_folder
rm -rf "$E2E_FOLDER/数据库"
before="$(listing)"
# Before the Exit: no folder was created. Then the folder comes back, and the
# next choice writes every choice the program kept in memory meanwhile.
session_end_hook()
{
    [ ! -e "$E2E_FOLDER/数据库" ] || fail "the program created 数据库"
    [ "$(listing | grep -v '^v\.sz ')" = "$before" ] || fail "the folder changed: $(diff <(echo "$before") <(listing))"
    mkdir "$E2E_FOLDER/数据库"
    options_item c # error sound on again
}
e2e_start
practice_session
unset -f session_end_hook
got="$(settings_lines "$SETTINGS")"
[ "$got" = " 0| 1| 2| 4|-1|-1|-1|0" ] || fail "the choices kept in memory were written as '$got'"
[ "$(cat "$E2E_FOLDER/v.sz")" = $'True\r' ] || fail "news switch file: $(od -An -c "$E2E_FOLDER/v.sz")"

# Folders without write permission around writable files: no temporary file
# can be made beside them, so every choice is written into the files
# themselves (the same inodes), and nothing new appears in the folders. Only
# a user other than root meets a folder it may not write to: as root the
# program runs as such a user. Installed layout first (the program folder
# cannot be written, so both files live in the user's folder), then the
# portable one (only 数据库 is read-only, beside a writable program folder).
e2e_log "case read-only folders, writable files"
e2e_fresh_folder
user_files="$XDG_CONFIG_HOME/Kelvane"
mkdir -p "$user_files/数据库"
write_settings "$user_files/$SETTINGS_REL" "${SESSION_START[@]}"
printf 'False\r\n' >"$user_files/v.sz"
as_user=()
if [ "$(id -u)" = 0 ]; then
    id kelvane-e2e >/dev/null 2>&1 || useradd -M -s /usr/sbin/nologin kelvane-e2e
    chmod 755 "$E2E_WORK"
    chown -R kelvane-e2e "$E2E_FOLDER" "$XDG_CONFIG_HOME"
    mkdir -p -m 700 "$E2E_WORK/user-runtime"
    chown kelvane-e2e "$E2E_WORK/user-runtime"
    as_user=(runuser -u kelvane-e2e -- env XDG_RUNTIME_DIR="$E2E_WORK/user-runtime")
fi
names() { find "$1" -mindepth 1 -printf '%P %y\n' | sort; }
# $1 the folder that holds both files; the settings line expected after.
check_in_place()
{
    local got
    got="$(settings_lines "$1/$SETTINGS_REL")"
    [ "$got" = "$2" ] || fail "read-only folder: the settings file in $1 reads '$got'"
    [ "$(stat -c %i "$1/$SETTINGS_REL" "$1/v.sz")" = "$inodes" ] || fail "the files were replaced, not written"
    [ "$(names "$1")" = "$before" ] || fail "the folders changed: $(diff <(echo "$before") <(names "$1"))"
}
chmod a-w "$E2E_FOLDER" "$user_files" "$user_files/数据库"
inodes="$(stat -c %i "$user_files/$SETTINGS_REL" "$user_files/v.sz")"
before="$(names "$user_files")"
e2e_start "${as_user[@]}"
practice_session
chmod u+w "$E2E_FOLDER" "$user_files" "$user_files/数据库"
check_in_place "$user_files" "$SESSION_SETTINGS"
[ "$(cat "$user_files/v.sz")" = $'True\r' ] || fail "read-only folder: news switch $(od -An -c "$user_files/v.sz")"
rm -rf "$XDG_CONFIG_HOME"

write_settings "$SETTINGS" "${SESSION_START[@]}"
printf 'False\r\n' >"$E2E_FOLDER/v.sz"
[ "$(id -u)" != 0 ] || chown kelvane-e2e "$SETTINGS" "$E2E_FOLDER/v.sz"
chmod a-w "$E2E_FOLDER/数据库"
inodes="$(stat -c %i "$SETTINGS" "$E2E_FOLDER/v.sz")"
before="$(names "$E2E_FOLDER")"
e2e_start "${as_user[@]}"
options_item c # error sound off
exit_program
chmod u+w "$E2E_FOLDER/数据库"
[ ! -e "$XDG_CONFIG_HOME" ] || fail "the portable program wrote to the user's folder"
got="$(settings_lines "$SETTINGS")"
[ "$got" = " 0| 1| 2| 4|-1|0|0|0" ] || fail "read-only 数据库: the settings file reads '$got'"
[ "$(stat -c %i "$SETTINGS")" = "${inodes%%$'\n'*}" ] || fail "the settings file was replaced, not written"
[ "$(names "$E2E_FOLDER")" = "$before" ] || fail "the folders changed: $(diff <(echo "$before") <(names "$E2E_FOLDER"))"

# A FIFO at each of the two files reads as no file and is left alone; the
# window comes up (a read of a FIFO would wait for ever before it).
e2e_log "case FIFOs at the two files"
e2e_fresh_folder
rm -f "$SETTINGS" "$E2E_FOLDER/v.sz"
mkfifo "$SETTINGS" "$E2E_FOLDER/v.sz"
e2e_start
options_item c
help_item x
only_main_window
exit_program
[ -p "$SETTINGS" ] && [ -p "$E2E_FOLDER/v.sz" ] || fail "the FIFOs were replaced"

e2e_log "case garbage settings"
e2e_fresh_folder
write_settings "$SETTINGS" "${SESSION_START[@]}"
e2e_mark_unread "$SETTINGS"
e2e_start
e2e_await_read "$SETTINGS"
head -c 3000 /dev/urandom >"$SETTINGS" # after it was read at start
practice_session
got="$(settings_lines "$SETTINGS")"
[ "$got" = "$SESSION_SETTINGS" ] || fail "after the garbage the settings file reads '$got'"
settings_whole "$SETTINGS" || fail "the settings file is not whole"
e2e_done
