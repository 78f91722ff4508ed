#!/usr/bin/env bash
# Two real runs, then the 成绩记录 window. In the first run the first target
# is missed three times before it is hit, and the run goes on to its total of
# 10; the second is stopped after three hits. The window (File menu, 成绩记录)
# lists both runs, newest first, read over the accessibility bus, and its
# heat map shows the missed key red and a key only hit green, read by pixel.
# Then the window is driven from the keyboard alone (Tab through the table
# and past it, Enter sorts, Esc closes) and its summary, weakest keys, heat
# map and chart are read as a screen reader gets them. Qt Charts is not
# mapped at start.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"
source "$(dirname "$0")/drive.sh"

HISTORY_PY="$(dirname "$(readlink -f "$0")")/history.py"
HISTORY="$E2E_FOLDER/数据库/history.sqlite"
# 26 letters, spoken names, level 3, a total of 10.
write_settings "$E2E_FOLDER/$SETTINGS_REL" " 1" " 1" " 2" " 0" -1 -1 0 0

e2e_accessibility_bus || {
    e2e_log "no accessibility bus here (dbus-daemon, at-spi2-core, python3-pyatspi): skipped"
    exit 77
}
history() { /usr/bin/python3 "$HISTORY_PY" "$@"; }
mapped() { grep -q "$1" "/proc/$E2E_PID/maps"; }
# The panel's count and hits, into COUNT and HITS.
read_counts() { read -r COUNT HITS < <(history counts); }
hits_reach() { read_counts; [ "$HITS" -ge "$1" ]; }
misses_counted() { read_counts; [ "$COUNT" -ge 3 ] && [ "$HITS" = 0 ]; }

# Presses the blinking key and waits until the panel counts the hit. A
# picture taken as the countdown ends can still show the key of the run
# before, pressed before this run counts: the key is then read and pressed
# again.
hit_target()
{
    local hits="$HITS" try step
    for try in 1 2 3; do
        e2e_until 10 "no target key blinked" lit_now
        xdotool key "$(key_name "$LIT")"
        for step in $(seq 100); do
            hits_reach $((hits + 1)) && return 0
            sleep 0.02
        done
    done
    fail "the panel did not count the hit on key $LIT"
}

e2e_start
mapped libQt6Charts && fail "Qt Charts is mapped at start"
e2e_click 500 110

# Run 1: the first target missed three times, then hit; then hits up to the
# total of 10 attempts, where the run ends by itself.
start_run
await_target
WEAK="$LIT"
wrong=q
[ "$WEAK" = 81 ] && wrong=w
xdotool key --delay 60 "$wrong" "$wrong" "$wrong"
e2e_until 5 "the three misses were not counted" misses_counted
HITS=0
hit_target
while [ "$COUNT" -lt 10 ]; do
    hit_target
done
HITS1="$HITS"
e2e_log "run 1: key $WEAK missed, $HITS1 hits in $COUNT attempts"
e2e_until 20 "the first run was not recorded" test -s "$HISTORY"

# Run 2: three hits, then 停止.
start_run
HITS=0
for _ in 1 2 3; do
    hit_target
done
HITS2="$HITS"
file_item c

file_item r
e2e_until 10 "the 成绩记录 window did not appear" eval \
    'xdotool search --onlyvisible --name "^Kelvane - 成绩记录$" >/dev/null 2>&1'
mapped libQt6Charts || fail "Qt Charts is not mapped with the window open"

# Both runs, newest first: the stopped one with its hits and how far it
# got, then the one of 10 attempts; 26 letters, level 3, total 10.
e2e_until 20 "the table does not list two runs: $(history table 2>&1)" \
    eval '[ "$(history table | wc -l)" = 2 ]'
table="$(history table)"
e2e_log "table:"$'\n'"$table"
echo "$table" | awk -F '\t' -v h1="$HITS1" -v h2="$HITS2" '
    NR == 1 && !($2 == "显示键盘-26个字母" && $3 == "3" && $4 == "10" && $5 >= h2 && $5 < 10 &&
                 $6 == h2 && $10 == "停止") { bad = 1 }
    NR == 2 && !($2 == "显示键盘-26个字母" && $3 == "3" && $4 == "10" && $5 == 10 && $6 == h1 &&
                 $7 == h1 * 10 "%" && $10 == "到达总数") { bad = 1 }
    NR == 1 { newer = $1 } NR == 2 && $1 > newer { bad = 1 }
    END { exit bad }' || fail "the table is not as typed"

# The heat map: each key's colour near its bottom-right corner, inside its
# border, where no legend is drawn; the map starts 2 pixels in, at 60,2040
# twips of the keyboard.
read -r mx my _ _ < <(history extents 热力图)
key_colour()
{
    local x y
    read -r x y < <(echo "$CAPS" | awk -v k="$1" '$1 == k {
        print int(2 + ($2 - 60 + $4 - 40) / 15), int(2 + ($3 - 2040 + $5 - 40) / 15) }')
    convert "$E2E_WORK/history.png" -format \
        "%[fx:int(255*p{$((mx + x)),$((my + y))}.r)],%[fx:int(255*p{$((mx + x)),$((my + y))}.g)],%[fx:int(255*p{$((mx + x)),$((my + y))}.b)]" info:
}
e2e_shot "$E2E_WORK/history.png"
cp "$E2E_WORK/history.png" "$E2E_SHOTS/history-window.png" 2>/dev/null || true
# The figures behind the colours, from the file: in the letters' style a
# target's code is its key's.
query() { sqlite3 -readonly "$HISTORY" "$1"; }
weak_rate="$(query "SELECT SUM(misses) * 100 / (SUM(hits) + SUM(misses)) FROM key_stats WHERE target = $WEAK")"
[ "$weak_rate" -ge 25 ] || fail "key $WEAK was missed at only $weak_rate %"
weak_colour="$(key_colour "$WEAK")"
[ "$weak_colour" = "235,66,66" ] || fail "the missed key $WEAK shows $weak_colour, not red"
# A key only ever hit is green.
clean="$(query "SELECT target FROM key_stats GROUP BY target HAVING SUM(misses) = 0 AND SUM(hits) > 0 LIMIT 1")"
[ -n "$clean" ] || fail "no key was only hit"
clean_colour="$(key_colour "$clean")"
[ "$clean_colour" = "66,235,66" ] || fail "key $clean, only hit, shows $clean_colour, not green"
# A key no run drew (a digit, in the letters' style) stays grey.
[ "$(key_colour 49)" = "216,216,216" ] || fail "the 1 key, never shown, shows $(key_colour 49)"

# The window from the keyboard alone, read over the accessibility bus.
HWID="$(xdotool search --onlyvisible --name "^Kelvane - 成绩记录$" | head -n 1)"
xdotool windowactivate --sync "$HWID" 2>/dev/null || xdotool windowfocus --sync "$HWID"
focused() { history focused; }
# Tab goes through the controls to the table, and on past it.
for _ in $(seq 20); do
    focused | grep -q $'^table\t练习记录$' && break
    xdotool key Tab
    sleep 0.1
done
focused | grep -q $'^table\t练习记录$' || fail "Tab never reached the table: $(focused 2>&1)"
e2e_shot "$E2E_WORK/history-keyboard.png"
cp "$E2E_WORK/history-keyboard.png" "$E2E_SHOTS/history-keyboard.png" 2>/dev/null || true
xdotool key Tab
e2e_until 5 "Tab stays in the table" eval '! focused | grep -q "^table"'
xdotool key shift+Tab
e2e_until 5 "Shift+Tab does not come back to the table" eval 'focused | grep -q "^table"'
xdotool key shift+Tab
e2e_until 5 "Shift+Tab stays in the table" eval '! focused | grep -q "^table"'
xdotool key Tab
e2e_until 5 "the focus did not come back to the table" eval 'focused | grep -q "^table"'
# Enter sorts by the focused column (the first: the latest first, then
# the earliest first).
xdotool key Return
e2e_until 5 "Enter did not sort: $(history describe 练习记录 2>&1)" eval \
    'history describe 练习记录 | grep -q "^按日期和时间从小到大排列"'
[ "$(history table | sed -n 1p | cut -f 10)" = "到达总数" ] || fail "Enter did not sort the rows"

summary="$(history text 总结)"
e2e_log "总结: $summary"
echo "$summary" | grep -q "共练习 2 次" || fail "the summary is not read: $summary"
weakest="$(history text 最需练习的键)"
e2e_log "最需练习的键: $weakest"
echo "$weakest" | grep -q "失误率" || fail "the weakest keys are not read: $weakest"
heat="$(history describe 热力图)"
e2e_log "热力图: $heat"
# The key missed three times in the first run reads at least three misses
# (the Alt that stops the second run counts too when that run shows it).
weak_cap="$(printf "\\$(printf %o "$WEAK")")"
weak_misses="$(echo "$heat" | sed -n "s/^$weak_cap：.*，失误 \([0-9]*\) 次.*/\1/p")"
[ "${weak_misses:-0}" -ge 3 ] || fail "the heat map has no text form of key $weak_cap: $heat"
chart="$(history describe 速度和正确率图表)"
e2e_log "图表: $chart"
echo "$chart" | grep -q "^每次练习，共 2 个点" || fail "the chart has no text form: $chart"

xdotool key Escape
e2e_until 5 "Esc did not close the 成绩记录 window" eval \
    '! xdotool search --onlyvisible --name "^Kelvane - 成绩记录$" >/dev/null 2>&1'

xdotool windowfocus --sync "$WID"
exit_program
e2e_done
