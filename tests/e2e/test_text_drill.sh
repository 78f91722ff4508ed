#!/usr/bin/env bash
# 中文文章练习 through a real fcitx5 and its Pinyin engine, under openbox: the
# first line of a Tang poem typed as pinyin, the first candidate committed
# with Space, one wrong character put right with Backspace; the figures read
# over the accessibility bus, 击键 and 码长 counted from the keys xdotool
# sends, which the X server reports as raw key events, none typed into
# another window; then a text pasted with Ctrl+V and typed. The poem is
# 李白's 《夜思》 as fortunes-zh installs it, the only one in the data folder
# the program is given, so the passage is known. Screenshots are left in the
# work folder (E2E_KEEP=1 keeps them).
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/fcitx5_pinyin.sh"
e2e_accessibility_bus || fail "the accessibility bus is needed (dbus-daemon, at-spi2-core, python3-pyatspi)"
# The poem: its entry copied byte for byte from the package's file.
e2e_one_poem '《夜思》' '李白'
# fcitx5 on the test's own bus, Pinyin the default, one state for all windows.
e2e_fcitx5_pinyin
# A window manager keeps the active window: without one 击键 and 码长 are
# not counted (the focus follows the pointer, or whoever sets it).
command -v openbox >/dev/null || fail "openbox is needed (scripts/setup installs it)"
openbox >"$E2E_WORK/openbox.log" 2>&1 &
E2E_PIDS+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
e2e_until 5 "openbox did not start" wm_running
e2e_text_start

# Start, and the countdown's five seconds: the typing line takes the focus.
e2e_file_item s
typing() { figures | grep -q '回改 0'; }
e2e_until 10 "no figures line after the start: $(showing | paste -sd ' ')" typing
titled() { showing | grep -qx '《夜思》'; }
e2e_until 5 "the poem's title is not shown: $(showing | paste -sd ' ')" titled
counting_down() { showing | grep -q '^倒计时'; }
e2e_until 10 "the countdown did not end" eval '! counting_down'

# The input method on; Chinese mode (2).
xdotool windowactivate --sync "$WID"
fcitx5-remote -o
e2e_until 5 "fcitx5 did not switch on" eval '[ "$(fcitx5-remote)" = 2 ]'

committed() { figures | grep -q "$1"; }
# 床单 (the common word for "chuangdan"): 床 right, 单 wrong where 前 is
# asked; Backspace takes 单 back, a 回改; then 前, 明月光 and the comma.
xdotool type --delay 60 'chuangdan'
xdotool key space
e2e_until 5 "床单 was not committed and judged: $(figures)" committed '正确率 50.0%  错字 1  漏字 0  多字 0  回改 0'
e2e_shot "$E2E_SHOTS/text-wrong.png"
xdotool key BackSpace
e2e_until 5 "Backspace was no 回改: $(figures)" committed '正确率 100.0%  错字 0  漏字 0  多字 0  回改 1'
xdotool type --delay 60 'qian'
xdotool key space
xdotool type --delay 60 'mingyueguang'
xdotool key space
xdotool key comma
e2e_until 5 "the line was not finished right: $(figures)" committed '正确率 100.0%  错字 0  漏字 0  多字 0  回改 1'
e2e_until 5 "the line was not finished: $(showing | grep -E '^ *[0-9]+$' | paste -sd ' ')" eval '/usr/bin/python3 "$(dirname "$0")/panel.py" watch 0.1 | tail -n 1 | grep -q "^6 6 "'
line="$(figures)"
e2e_log "figures: $line"
e2e_shot "$E2E_SHOTS/text-line.png"

# The panel: six characters typed, six right.
panel="$(/usr/bin/python3 "$(dirname "$0")/panel.py" watch 0.2 | tail -n 1)"
e2e_log "panel: $panel"
case "$panel" in
"6 6 "*) ;;
*) fail "the panel shows '$panel', not six typed and six right" ;;
esac
# 击键 and 码长 from the keys the X server saw: chuangdan and Space (10),
# BackSpace (1), qian and Space (5), mingyueguang and Space (13), the comma
# (1): 30 keys for the six characters standing.
keys_per_second="$(sed -n 's/.*击键 \([0-9][0-9.]*\) .*/\1/p' <<<"$line")"
keys_per_character="$(sed -n 's/.*码长 \([0-9][0-9.]*\)$/\1/p' <<<"$line")"
[ -n "$keys_per_second" ] && awk -v k="$keys_per_second" 'BEGIN { exit !(k > 0) }' ||
    fail "击键 is no figure: $line"
[ "$keys_per_character" = 5.00 ] || fail "码长 is not 30 keys for 6 characters: $line"

# Keys typed in another window count for nothing, however soon after a
# switch, and keys typed right after coming back count: ten letters into a
# window of its own, then 疑 typed as "yi" and Space at once back here.
xmessage -name other -geometry +0+0 'another window' >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_until 5 "no other window appeared" eval 'xdotool search --classname "^other$" >/dev/null'
other="$(xdotool search --classname '^other$' | head -n 1)"
xdotool windowactivate --sync "$other"
xdotool type --delay 20 'abcdefghij'
xdotool windowactivate --sync "$WID"
xdotool type --delay 60 'yi'
xdotool key space
typed_seven() { /usr/bin/python3 "$(dirname "$0")/panel.py" watch 0.1 | tail -n 1 | grep -q '^7 '; }
e2e_until 5 "疑 was not committed: $(figures)" typed_seven
line="$(figures)"
e2e_log "figures after the switch: $line"
# 33 keys (the 30 before, y, i, Space) for seven characters.
keys_per_character="$(sed -n 's/.*码长 \([0-9][0-9.]*\)$/\1/p' <<<"$line")"
[ "$keys_per_character" = 4.71 ] || fail "码长 is not 33 keys for 7 characters: $line"

# A text pasted with Ctrl+V after the run: the clipboard's text is the
# passage (screen readers read it as the labels), and it is typed.
e2e_file_item c
printf '明月光，\n照我还。\n' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_until 5 "the clipboard was not taken" eval 'xclip -selection clipboard -o -target TARGETS >/dev/null 2>&1'
xdotool key ctrl+v
pasted() { showing | grep -qx '明月光，照我还。'; }
e2e_until 5 "the paste is not the passage: $(showing | paste -sd ' ')" pasted
showing | grep -q '^载文：明月光，照我还。' || fail "the pasted text is not titled 载文: $(showing | paste -sd ' ')"
e2e_shot "$E2E_SHOTS/text-pasted.png"
e2e_file_item s
e2e_until 10 "the countdown did not end" eval '! counting_down'
xdotool type --delay 60 'mingyueguang'
xdotool key space
typed_three() { /usr/bin/python3 "$(dirname "$0")/panel.py" watch 0.1 | tail -n 1 | grep -q '^3 3 '; }
e2e_until 5 "明月光 was not typed into the pasted text: $(figures)" typed_three
e2e_shot "$E2E_SHOTS/text-pasted-typed.png"
