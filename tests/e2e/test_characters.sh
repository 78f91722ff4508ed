#!/usr/bin/env bash
# The character drill (五笔单字练习) of the real program: under edition 98 it
# says in one line that there is no 98 table and does not start; under 86 a
# wrong key shows the character's full code with each key's rhyme, read over
# the accessibility bus as a screen reader would, and the code typed moves
# on. Then the program starts again with the system's data folders empty
# (XDG_DATA_HOME, XDG_DATA_DIRS): the drill, remembered, names the package to
# install and does not start. The drills' module is mapped only once the
# drill is chosen. Screenshots of each case are left in the work
# folder (E2E_KEEP=1 keeps it).
source "$(dirname "$0")/lib.sh" "$1"

e2e_accessibility_bus || fail "the accessibility bus is needed (dbus-daemon, at-spi2-core, python3-pyatspi)"
[ -r /usr/share/rime-data/wubi86.dict.yaml ] || fail "rime-data-wubi is needed (scripts/setup)"

# The labels showing, "caption<TAB>height" per line (a caption of several
# lines spans as many), read whole at once.
showing() { /usr/bin/python3 "$(dirname "$0")/panel.py" showing; }
# The character: the one large label (100 px) showing one character.
character() { showing | awk -F '\t' '$2 >= 80 && $1 != "" { print $1; exit }'; }
has_character() { [ -n "$(character)" ]; }
# The note after a miss: every code marked with its kind ("pwaf 全码"), then
# "K radical rhyme" lines for the keys of the full code.
code_line() { showing | cut -f1 | grep -xE '[a-y]{1,4} 全码' | sed -n 1p | cut -d' ' -f1; }
rhyme_lines() { showing | grep -E '^[A-Y] ' | cut -f1; }
has_code() { [ -n "$(code_line)" ]; }
refusal() { showing | cut -f1 | grep -F "$1" | sed -n 1p; }
has_refusal() { [ -n "$(refusal "$1")" ]; }
no_countdown() { ! showing | cut -f1 | grep -q '倒计时'; }

mapped() { grep -cE "$1" "/proc/$E2E_PID/maps" || true; }

e2e_start
[ "$(mapped 'libkelvane-drills')" = 0 ] || fail "the drills' module is mapped at start"

# 选项 → 桌面风格 (the first F) → 五笔单字练习 (V).
e2e_bar_menu 75
xdotool key f Right
e2e_await_menus 2
xdotool key v
e2e_await_menus 0
title_is() { showing | cut -f1 | grep -qx 'Kelvane-五笔单字练习'; }
e2e_until 10 "the title does not name the character drill: $(showing | head -n 3 | paste -sd ' ')" title_is
[ "$(mapped 'libkelvane-drills')" -gt 0 ] || fail "the drills' module is not mapped once the drill is chosen"

# 98 is ticked at first: one line, and Start does not start.
e2e_until 10 "no refusal under edition 98: $(showing | cut -f1 | paste -sd ' ')" has_refusal '没有 98版'
line="$(refusal '没有 98版')"
e2e_log "98: $line"
e2e_file_item s
has_refusal '没有 98版' || fail "the refusal went at Start"
no_countdown || fail "the drill counts down under edition 98"
e2e_shot "$E2E_SHOTS/characters-98.png"

# 选项 → 选择口诀版次 (X) → 86版 (A): the refusal goes.
e2e_bar_menu 75
xdotool key x
e2e_await_menus 2
xdotool key a
e2e_await_menus 0
no_refusal() { ! has_refusal '没有 98版'; }
e2e_until 5 "the refusal stayed under edition 86" no_refusal

e2e_file_item s
e2e_until 10 "no character shown after the countdown" has_character
shown="$(character)"
[ "$(printf '%s' "$shown" | LC_ALL=C.UTF-8 wc -m)" = 1 ] || fail "the character shown is '$shown'"
e2e_log "86: character $shown"
e2e_shot "$E2E_SHOTS/characters-before-key-86.png"

# Z begins no character's code: a miss whatever is shown.
xdotool key z
e2e_until 5 "no code shown after a miss" has_code
code="$(code_line)"
rhymes="$(rhyme_lines)"
e2e_log "86: code $code; rhymes $(printf '%s' "$rhymes" | paste -sd '|')"
# One line per key of the code, each once, in order, with its rhyme.
keys="$(printf '%s' "$code" | tr 'a-y' 'A-Y' | fold -w1 | awk '!seen[$0]++' | paste -sd ' ')"
[ "$(printf '%s\n' "$rhymes" | cut -c1 | paste -sd ' ')" = "$keys" ] || fail "the rhymes '$rhymes' are not those of the keys of $code"
while IFS= read -r rhyme; do
    [ "$(printf '%s' "${rhyme:2}" | LC_ALL=C.UTF-8 wc -m)" -ge 3 ] || fail "a key without its rhyme: '$rhyme'"
done <<<"$rhymes"
# G's key-name radical of 86, where the code has a G.
case "$code" in *g*) printf '%s\n' "$rhymes" | grep -q '^G 王 ' || fail "G's radical is not the 86 one" ;; esac
[ "$(character)" = "$shown" ] || fail "the character changed on a miss: $(character)"
e2e_shot "$E2E_SHOTS/characters-miss-86.png"

# Its first letter shows under it; the rest finishes it: the next character
# comes, the note goes.
xdotool key "${code:0:1}"
typed_shows() { showing | cut -f1 | grep -qx "${code:0:1}"; }
e2e_until 5 "the letter typed is not shown" typed_shows
e2e_shot "$E2E_SHOTS/characters-typed-86.png"
xdotool type --delay 30 "${code:1}"
moved_on() { [ "$(character)" != "$shown" ] && ! has_code; }
e2e_until 5 "the code typed did not move on" moved_on
e2e_file_item c

# 文件 → 退出 (X): the choices are kept.
e2e_file_item x
e2e_wait_exit 10
e2e_reap

# The data folders empty: the table is missing.
mkdir -p "$E2E_WORK/no data"
e2e_start env XDG_DATA_HOME="$E2E_WORK/no data" XDG_DATA_DIRS="$E2E_WORK/no data"
e2e_until 10 "the drill was not remembered" title_is
e2e_until 10 "no line naming the package: $(showing | cut -f1 | paste -sd ' ')" has_refusal 'rime-data-wubi'
line="$(refusal 'rime-data-wubi')"
e2e_log "no table: $line"
e2e_file_item s
has_refusal 'rime-data-wubi' || fail "the line went at Start"
no_countdown || fail "the drill counts down without its table"
e2e_shot "$E2E_SHOTS/characters-no-table.png"
# The rest of the program is untouched: the first keyboard style runs.
e2e_bar_menu 75
xdotool key f Right
e2e_await_menus 2
xdotool key a
e2e_await_menus 0
e2e_file_item s
countdown() { ! no_countdown; }
e2e_until 5 "the key practice did not start without the table" countdown
e2e_file_item c

e2e_done
