#!/usr/bin/env bash
# Qt's own texts speak Chinese whatever the system's language: under
# LANG=C.UTF-8 and LANG=zh_CN.UTF-8 the custom-total dialog offers 确定 and
# 取消 and the About box 确定, read over the accessibility bus.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"
source "$(dirname "$0")/drive.sh"

e2e_accessibility_bus || fail "the accessibility bus is needed (dbus-daemon, at-spi2-core, python3-pyatspi)"
SETTINGS="$E2E_FOLDER/数据库/Kelvane"

# The dialog's buttons on one line, e.g. "取消 确定".
buttons_of()
{
    /usr/bin/python3 "$(dirname "$0")/dialog.py" buttons "$1" | paste -sd ' '
}

# Waits until the dialog titled $1 is no longer on the screen.
dialog_gone() { [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }
wait_closed() { e2e_until 5 "the dialog '$1' did not close" dialog_gone "$1"; }


for language in C.UTF-8 zh_CN.UTF-8; do
    rm -f "$SETTINGS"
    e2e_start env LANG="$language" LC_ALL="$language" LANGUAGE=
    # The settings are read a moment after start (with none there, the
    # defaults are written then); the first custom choice after that is
    # taken without a question.
    e2e_until 5 "the defaults were not written" test -f "$SETTINGS"
    choose_custom_total
    choose_custom_total
    got="$(buttons_of Kelvane)"
    [ "$got" = "取消 确定" ] || fail "custom-total dialog under $language: '$got'"
    e2e_shot "$E2E_SHOTS/custom-total-$language.png"
    xdotool key Escape
    wait_closed Kelvane

    e2e_bar_menu 140
    xdotool key c
    got="$(buttons_of "关于Kelvane...")"
    [ "$got" = "确定" ] || fail "About box under $language: '$got'"
    xdotool key Return
    wait_closed "关于Kelvane..."

    kill "$E2E_PID"
    e2e_reap
done
e2e_done
