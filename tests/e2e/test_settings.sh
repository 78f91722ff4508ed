#!/usr/bin/env bash
# Level 7 and total 200 chosen through the real menus are written to the
# settings file at once and come back after a restart: the file holds its
# eight lines and the panel shows the same values again.
source "$(dirname "$0")/lib.sh" "$1"

SETTINGS="$E2E_FOLDER/数据库/Kelvane"
rm -f "$SETTINGS"

# The file's lines without their CR LF, joined by "|".
settings_lines()
{
    [ -f "$SETTINGS" ] || { echo "<missing>"; return; }
    tr -d '\r' <"$SETTINGS" | paste -sd '|'
}

# Waits up to 3 s for the file to read $1.
wait_settings()
{
    for _ in $(seq 60); do
        [ "$(settings_lines)" = "$1" ] && return 0
        sleep 0.05
    done
    fail "settings file reads '$(settings_lines)', expected '$1'"
}

# Crops the level and total value labels of the panel (Frame1 at 600,1500
# twips; Label3(0) at 1200,660 and Label3(1) at 1140,1260 inside it) from a
# fresh screenshot into $1-level.png and $1-total.png.
panel_values()
{
    local shot="$E2E_WORK/$1.png"
    e2e_shot "$shot"
    read -r ox oy < <(e2e_origin)
    convert "$shot" -crop "61x17+$((ox + 120))+$((oy + 144))" +repage "$E2E_WORK/$1-level.png"
    convert "$shot" -crop "69x17+$((ox + 116))+$((oy + 184))" +repage "$E2E_WORK/$1-total.png"
}

# Number of differing pixels of two pictures.
differing()
{
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

# Opens the Options menu from the menu bar, then a submenu by its access key,
# and chooses the item $2 rows below its first.
choose()
{
    e2e_bar_menu 75
    xdotool key "$1"
    e2e_await_menus 2
    for _ in $(seq "$2"); do
        xdotool key Down
    done
    xdotool key Return
    e2e_await_menus 0
}

exit_program()
{
    e2e_bar_menu 20
    xdotool key x
    e2e_wait_exit 3
}

DEFAULTS=" 0| 1| 2| 4|-1|-1|0|0"
CHOSEN=" 0| 1| 6| 10|-1|-1|0|0"

e2e_start
# The first start finds no file and writes the defaults.
wait_settings "$DEFAULTS"
panel_values before

choose j 6  # 练习级别(&J): "7"
wait_settings " 0| 1| 6| 4|-1|-1|0|0"
choose m 10 # 字符总数(&M): "200"
wait_settings "$CHOSEN"
panel_values chosen
[ "$(differing "$E2E_WORK/before-level.png" "$E2E_WORK/chosen-level.png")" != 0 ] ||
    fail "the level label did not change"
[ "$(differing "$E2E_WORK/before-total.png" "$E2E_WORK/chosen-total.png")" != 0 ] ||
    fail "the total label did not change"
exit_program

[ "$(settings_lines)" = "$CHOSEN" ] || fail "after exit the file reads '$(settings_lines)'"
od -An -c "$SETTINGS" | tr -d ' \n' | grep -q '6\\r\\n10\\r\\n' || fail "lines are not ended by CR LF"

e2e_start
# The remembered choices are applied on the first tick after the start: wait
# until the level label shows what it showed before the exit.
level_restored()
{
    panel_values restarted
    [ "$(differing "$E2E_WORK/chosen-level.png" "$E2E_WORK/restarted-level.png")" = 0 ]
}
e2e_until 5 "after the restart the level label differs from level 7" level_restored
panel_values restarted
[ "$(differing "$E2E_WORK/chosen-level.png" "$E2E_WORK/restarted-level.png")" = 0 ] ||
    fail "after the restart the level label differs from level 7"
[ "$(differing "$E2E_WORK/chosen-total.png" "$E2E_WORK/restarted-total.png")" = 0 ] ||
    fail "after the restart the total label differs from 200"
[ "$(settings_lines)" = "$CHOSEN" ] || fail "the restart changed the file: '$(settings_lines)'"
exit_program
e2e_done
