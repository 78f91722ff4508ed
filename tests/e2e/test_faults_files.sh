#!/usr/bin/env bash
# The real program with a read-only program folder, without its 数据库
# folder, and with its settings file replaced by garbage while it runs: each
# time, in a fresh program folder, a practice session goes through, the
# program ends by Exit with status 0 and no other window appears. A
# read-only folder stays as it was: its settings are the starting point and
# the choices go to the user's configuration folder. Without 数据库 no folder
# is created, yet the choices last while it runs; a choice made after the
# garbage writes a whole file.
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
