#!/usr/bin/env bash
# The radical drill (五笔字根练习) of the real program under both editions: a
# radical shown in place of the hint line; a wrong key brings the key's
# rhyme into the mnemonic tip, read over the accessibility bus as a screen
# reader would; its key then hits and the tip goes. The 成绩记录 window
# then lists the missed radicals. Screenshots of each edition after the miss
# and of the window are left in the work folder (E2E_KEEP=1 keeps it).
source "$(dirname "$0")/lib.sh" "$1"

e2e_accessibility_bus || fail "the accessibility bus is needed (dbus-daemon, at-spi2-core, python3-pyatspi)"
# The labels showing, "caption<TAB>height" per line, read whole at once.
showing()
{
    local labels
    labels="$(/usr/bin/python3 "$(dirname "$0")/panel.py" showing)"
    printf '%s\n' "$labels"
}

# The rhymes of zone 1, which the default level (3) drills, by edition.
declare -A RHYMES=(
    [86]="11G 王旁青头兼五一|12F 土士二干十寸雨|13D 大犬三羊古石厂|14S 木丁西|15A 工戈草头右筐七"
    [98]="11G 王旁青头五夫一|12F 土干十寸未甘雨|13D 大犬戊其古石厂|14S 木丁西甫一四里|15A 工戈草头右筐七"
)

e2e_start

# 选项 → 桌面风格 (the first F) → 五笔字根练习 (Z).
e2e_bar_menu 75
xdotool key f Right
e2e_await_menus 2
xdotool key z
e2e_await_menus 0
title_is() { showing | cut -f1 | grep -qx 'Kelvane-五笔字根练习'; }
e2e_until 10 "the title does not name the radical drill: $(showing | head -n 3 | paste -sd ' ')" title_is

# The radical: the one large label (100 px; no other caption is 50 px
# tall), showing one character.
radical() { showing | awk -F '\t' '$2 >= 80 && $1 != "" { print $1; exit }'; }
has_radical() { [ -n "$(radical)" ]; }
tip() { showing | cut -f1 | grep -E '^[1-5][1-5][A-Y] ' | sed -n 1p; }
has_tip() { [ -n "$(tip)" ]; }
no_tip() { [ -z "$(tip)" ]; }

# 98 is ticked at first; then 选项 → 选择口诀版次 (X) → 86版 (A).
for edition in 98 86; do
    if [ "$edition" = 86 ]; then
        e2e_bar_menu 75
        xdotool key x
        e2e_await_menus 2
        xdotool key a
        e2e_await_menus 0
    fi
    # Start (File menu, S) and the countdown's five seconds.
    e2e_file_item s
    e2e_until 10 "no radical shown after the countdown ($edition)" has_radical
    shown="$(radical)"
    [ "$(printf '%s' "$shown" | LC_ALL=C.UTF-8 wc -m)" = 1 ] || fail "the radical shown is '$shown'"
    e2e_log "$edition: radical $shown"

    # Z carries no radical: a miss whatever is shown.
    xdotool key z
    e2e_until 5 "no rhyme in the tip after a miss ($edition)" has_tip
    rhyme="$(tip)"
    e2e_log "$edition: tip $rhyme"
    case "|${RHYMES[$edition]}|" in
    *"|$rhyme|"*) ;;
    *) fail "the tip '$rhyme' is no zone-1 rhyme of edition $edition" ;;
    esac
    [ "$(radical)" = "$shown" ] || fail "the radical changed on a miss: $(radical)"
    e2e_shot "$E2E_SHOTS/radical-miss-$edition.png"

    # Its key, the letter of the rhyme, hits: the tip goes.
    key="$(printf '%s' "${rhyme:2:1}" | tr 'A-Z' 'a-z')"
    xdotool key "$key"
    e2e_until 5 "the tip stayed after the hit ($edition)" no_tip
    e2e_file_item c
done

# Both runs are in the history with their radicals. 成绩记录 (File menu, R)
# lists the radical missed last among the weakest radicals (one wrong key,
# one right: 50 %) and counts the two runs in the drill's line.
HISTORY_PY="$(dirname "$(readlink -f "$0")")/history.py"
history() { /usr/bin/python3 "$HISTORY_PY" "$@"; }
e2e_file_item r
e2e_until 10 "the 成绩记录 window did not appear" eval \
    'xdotool search --onlyvisible --name "^Kelvane - 成绩记录$" >/dev/null 2>&1'
weakest() { history text 最需练习的字根 2>/dev/null; }
lists_missed() { weakest | grep -q "${shown}　失误率 50%"; }
e2e_until 20 "the weakest radicals do not list $shown: $(weakest)" lists_missed
drill_line() { history text 中文练习 2>/dev/null; }
counts_runs() { drill_line | grep -q '^字根：练习 2 次，'; }
e2e_until 20 "the drill's line is '$(drill_line)'" counts_runs
e2e_log "weakest radicals: $(weakest)"
e2e_log "drill: $(drill_line)"
# 种类 from the keyboard (Alt+K), two down to 字根: the drill's line stays.
HWID="$(xdotool search --onlyvisible --name "^Kelvane - 成绩记录$" | head -n 1)"
xdotool windowactivate --sync "$HWID" 2>/dev/null || xdotool windowfocus --sync "$HWID"
xdotool key alt+k
# The list is read by its current item, as the style list is.
kind_focused() { history focused 2>/dev/null | grep -qx $'combo box\t'"$1"; }
e2e_until 5 "Alt+K did not reach 种类: $(history focused 2>&1)" kind_focused 全部种类
xdotool key Down Down
e2e_until 5 "two down did not choose 字根: $(history focused 2>&1)" kind_focused 字根
kind_radicals() { history table | cut -f2 | sort -u | grep -qx '五笔字根练习'; }
e2e_until 10 "the table lost the drill's runs: $(history table 2>&1)" kind_radicals
e2e_until 10 "the drill's line went with 字根 chosen: '$(drill_line)'" counts_runs
e2e_shot "$E2E_SHOTS/history-radicals.png"

e2e_done
