#!/usr/bin/env bash
# The 成绩记录 window never holds up the main window, whatever the history
# file does. Twice, the program is started and 成绩记录 chosen, and then the
# main window must open its File menu for Alt+A within 100 ms (timed from
# the key press to the menu's mapping, by the X events):
# - history.sqlite is a FIFO: opening it would block for good; the window
#   says it is not a regular file;
# - history.sqlite holds 300 runs in rollback-journal mode while another
#   program keeps it locked (BEGIN EXCLUSIVE): each read would wait; the
#   window says another program holds the file, not that there are no runs.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/drive.sh"

HERE="$(dirname "$(readlink -f "$0")")"
HISTORY="$E2E_FOLDER/数据库/history.sqlite"

e2e_accessibility_bus || {
    e2e_log "no accessibility bus here (dbus-daemon, at-spi2-core, python3-pyatspi): skipped"
    exit 77
}
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || {
    e2e_log "no python3-xlib here: skipped"
    exit 77
}
history() { /usr/bin/python3 "$HERE/history.py" "$@"; }
notice() { history text 提示; }
notice_says() { notice 2>/dev/null | grep -q "$1"; }

# Chooses 成绩记录, waits for its window, gives the main window the focus
# back and times Alt+A there.
open_history_and_time_a_key()
{
    file_item r
    e2e_until 10 "the 成绩记录 window did not appear" eval \
        'xdotool search --onlyvisible --name "^Kelvane - 成绩记录$" >/dev/null 2>&1'
    xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
    local ms
    ms="$(/usr/bin/python3 "$HERE/keytime.py" Alt_L a)" || fail "the main window opened no menu for Alt+A"
    e2e_log "$1: Alt+A opened the File menu in $ms ms"
    [ "$ms" -le 100 ] || fail "$1: the main window took $ms ms to answer Alt+A"
    xdotool key Escape
    e2e_await_menus 0
}

# The window's reading and the store's opening may still be stuck on the
# file: the program is ended by force, as the test's cleanup would.
kill_program()
{
    kill -9 "$E2E_PID"
    e2e_wait_exit 10
}

# A FIFO.
mkfifo "$HISTORY"
e2e_start
open_history_and_time_a_key fifo
e2e_until 10 "no notice of a file that is not a regular one: '$(notice 2>&1)'" \
    notice_says 不是普通文件
kill_program

# A file another program holds locked.
e2e_fresh_folder
sqlite3 "$HISTORY" >/dev/null <<'SQL'
PRAGMA journal_mode = DELETE;
CREATE TABLE runs (id INTEGER PRIMARY KEY, started_at TEXT NOT NULL, ended_at TEXT NOT NULL,
  ended_by TEXT NOT NULL, style INTEGER NOT NULL, style_caption TEXT NOT NULL,
  level NUMERIC NOT NULL, total NUMERIC NOT NULL, count NUMERIC NOT NULL,
  hits INTEGER NOT NULL, accuracy NUMERIC NOT NULL, speed NUMERIC NOT NULL,
  run_ms INTEGER NOT NULL);
CREATE INDEX runs_by_start ON runs (started_at);
CREATE TABLE key_stats (run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,
  target INTEGER NOT NULL, shown INTEGER NOT NULL, hits INTEGER NOT NULL,
  misses INTEGER NOT NULL, reaction_ms_sum INTEGER NOT NULL,
  reaction_count INTEGER NOT NULL, PRIMARY KEY (run_id, target));
CREATE TABLE wrong_keys (run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,
  target INTEGER NOT NULL, pressed INTEGER NOT NULL, times INTEGER NOT NULL,
  PRIMARY KEY (run_id, target, pressed));
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)
INSERT INTO runs SELECT i, '2026-12-01T09:00:00+08:00', '2026-12-01T09:01:00+08:00', 'total',
  0, '显示键盘-26个字母', 3, 40, 40, 36, 90, 36, 60000 FROM n;
PRAGMA user_version = 1;
SQL
[ "$(sqlite3 "$HISTORY" 'PRAGMA journal_mode')" = delete ] || fail "the file is not in rollback-journal mode"
# The other program: the sqlite3 shell in an exclusive transaction, fed
# through a pipe it reads until the pipe closes.
mkfifo "$E2E_WORK/holder"
sqlite3 "$HISTORY" <"$E2E_WORK/holder" >"$E2E_WORK/holder.out" 2>&1 &
E2E_PIDS+=($!)
exec 4>"$E2E_WORK/holder"
echo "BEGIN EXCLUSIVE; SELECT 'held';" >&4
e2e_until 10 "the other program did not lock the file: $(cat "$E2E_WORK/holder.out")" \
    grep -q held "$E2E_WORK/holder.out"
e2e_start
open_history_and_time_a_key locked
e2e_until 20 "no notice of the lock: '$(notice 2>&1)'" notice_says 其他程序占用
summary="$(history text 总结)"
e2e_log "summary: $summary"
case "$summary" in
*还没有练习记录*) fail "a locked file shown as no runs: $summary" ;;
esac
# The lock let go, the runs are there when the window is shown again.
echo "COMMIT;" >&4
exec 4>&-
xdotool windowfocus --sync "$WID" 2>/dev/null || true
file_item r
e2e_until 20 "the runs did not show once the lock was let go: $(history text 总结 2>&1)" \
    eval 'history text 总结 | grep -q "共练习 300 次"'
kill_program
e2e_done
