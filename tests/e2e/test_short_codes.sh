#!/usr/bin/env bash
# The short-code drill (五笔简码练习) of the real program at level 1: the
# character shown before any key is one of zone 1's five 一级简码, a wrong key
# shows its codes marked (一级简码 first, then 全码) with each key's name and
# clause, read over the accessibility bus as a screen reader would; its key
# and Space move on. Screenshots are left in the work folder (E2E_KEEP=1
# keeps it).
source "$(dirname "$0")/lib.sh" "$1"

e2e_accessibility_bus || fail "the accessibility bus is needed (dbus-daemon, at-spi2-core, python3-pyatspi)"
[ -r /usr/share/rime-data/wubi86.dict.yaml ] || fail "rime-data-wubi is needed (scripts/setup)"

showing() { /usr/bin/python3 "$(dirname "$0")/panel.py" showing; }
# The character: the one large label showing one character.
character() { showing | awk -F '\t' '$2 >= 80 && $1 != "" { print $1; exit }'; }
has_character() { [ -n "$(character)" ]; }
marked() { showing | cut -f1 | grep -E "^[a-y]{1,4} $1\$" | sed -n 1p; }
has_note() { [ -n "$(marked 一级简码)" ]; }
refusal() { showing | cut -f1 | grep -F "$1" | sed -n 1p; }
has_refusal() { [ -n "$(refusal "$1")" ]; }
title_is() { showing | cut -f1 | grep -qx 'Kelvane-五笔简码练习'; }

# Zone 1's one-letter codes, as the distribution's table gives them.
declare -A KEY=([一]=g [地]=f [在]=d [要]=s [工]=a)

e2e_start

# 选项 → 桌面风格 (F) → 五笔简码练习 (M).
e2e_bar_menu 75
xdotool key f Right
e2e_await_menus 2
xdotool key m
e2e_await_menus 0
e2e_until 10 "the title does not name the short-code drill: $(showing | head -n 3 | paste -sd ' ')" title_is

# Edition 98 is ticked at first: one line that says how to switch.
e2e_until 10 "no refusal under edition 98: $(showing | cut -f1 | paste -sd ' ')" has_refusal '86版'
e2e_log "98: $(refusal '86版')"
e2e_shot "$E2E_SHOTS/short-codes-98.png"

# 选项 → 选择口诀版次 (X) → 86版 (A); 选项 → 练习级别 (J) → 1.
e2e_bar_menu 75
xdotool key x
e2e_await_menus 2
xdotool key a
e2e_await_menus 0
e2e_bar_menu 75
xdotool key j
e2e_await_menus 2
xdotool key Return
e2e_await_menus 0

e2e_file_item s
e2e_until 10 "no character shown after the countdown" has_character
shown="$(character)"
key="${KEY[$shown]:-}"
[ -n "$key" ] || fail "'$shown' is not one of level 1's 一级简码 (一 地 在 要 工)"
e2e_log "86, level 1: character $shown, key $key"
e2e_shot "$E2E_SHOTS/short-codes-86.png"

# Z begins no code: a miss. The note: the short code, then the full code.
xdotool key z
e2e_until 5 "no codes shown after a miss: $(showing | cut -f1 | paste -sd ' ')" has_note
short="$(marked 一级简码)"
full="$(marked 全码)"
e2e_log "86: note '$short' '$full'"
[ "$short" = "$key 一级简码" ] || fail "the short code shown is '$short', not $key"
[[ "$full" =~ ^$key[a-y]{2,3}\ 全码$ ]] || fail "the full code shown is '$full'"
upper="$(printf '%s' "$key" | tr 'a-y' 'A-Y')"
showing | cut -f1 | grep -qE "^$upper .+ .+" || fail "no line of key $upper with its name and clause"
[ "$(character)" = "$shown" ] || fail "the character changed on a miss: $(character)"
e2e_shot "$E2E_SHOTS/short-codes-miss-86.png"

# Its key alone finishes nothing; Space after it does: the next comes.
xdotool key "$key"
e2e_until 5 "the letter typed is not shown" eval 'showing | cut -f1 | grep -qx "$key"'
[ "$(character)" = "$shown" ] || fail "the key alone moved on"
xdotool key space
moved_on() { [ "$(character)" != "$shown" ] && ! has_note; }
e2e_until 5 "the short code and Space did not move on" moved_on
e2e_file_item c

e2e_file_item x
e2e_wait_exit 10
e2e_reap

e2e_done
