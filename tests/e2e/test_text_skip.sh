#!/usr/bin/env bash
# 中文文章练习 through a real fcitx5 and its Pinyin engine, one character
# left out: 李白's 《夜思》, its first verse line typed without 明. The
# commits are aligned with the passage, so the panel reads six characters
# passed and five right (all but the one left out), the figures line one
# 漏字 and nothing wrong. Screenshots of the poem laid out a verse line a row
# before the run, and of the line typed, are left in the work folder
# (E2E_KEEP=1 keeps them).
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/fcitx5_pinyin.sh"

e2e_accessibility_bus || fail "the accessibility bus is needed (dbus-daemon, at-spi2-core, python3-pyatspi)"
e2e_one_poem '《夜思》' '李白'
e2e_fcitx5_pinyin
e2e_text_start

e2e_file_item s
typing() { figures | grep -q '回改 0'; }
e2e_until 10 "no figures line after the start: $(showing | paste -sd ' ')" typing
counting_down() { showing | grep -q '^倒计时'; }
e2e_until 10 "the countdown did not end" eval '! counting_down'
e2e_shot "$E2E_SHOTS/text-verse-lines.png"

fcitx5-remote -o
e2e_until 5 "fcitx5 did not switch on" eval '[ "$(fcitx5-remote)" = 2 ]'

# 床前 (chuang qian), 明 left out, 月光 (yue guang) and the comma.
committed() { figures | grep -q "$1"; }
xdotool type --delay 60 'chuang'
xdotool key space
e2e_until 5 "床 was not committed: $(figures)" committed '正确率 100.0%'
xdotool type --delay 60 'qian'
xdotool key space
xdotool type --delay 60 'yueguang'
xdotool key space
xdotool key comma
panel_is() { /usr/bin/python3 "$(dirname "$0")/panel.py" watch 0.1 | tail -n 1 | grep -q "^$1 "; }
e2e_until 5 "the line was not judged: $(figures)" panel_is '6 5'
line="$(figures)"
e2e_log "figures: $line"
e2e_shot "$E2E_SHOTS/text-skip.png"
case "$line" in
*'正确率 83.3%  错字 0  漏字 1  多字 0  回改 0'*) ;;
*) fail "the line typed without 明 is not one 漏字 with the rest right: $line" ;;
esac
e2e_done
