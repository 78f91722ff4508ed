#!/usr/bin/env bash
# The history killed (SIGKILL) at random moments while it writes run after
# run, a few hundred times. After every kill the file opens clean
# (integrity_check: ok) and holds at least every run the writer had reported
# as written before the kill, each whole: 20 key rows per run.
set -euo pipefail
writer="$1"
ROUNDS="${ROUNDS:-300}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
db="$work/数据库/history.sqlite"
mkdir -p "$work/数据库"

fail() { echo "FAIL: $*" >&2; exit 1; }
query() { sqlite3 -readonly "$db" "$1"; }
# A fresh file is made whole under a name of its own and then renamed, so a
# kill before that leaves no file; one of version 0 is still read as empty.
runs() { [ "$(query 'PRAGMA user_version')" = 0 ] && echo 0 || query 'SELECT COUNT(*) FROM runs'; }

deadline=$((SECONDS + 240))
rounds=0 mid=0
while [ "$rounds" -lt "$ROUNDS" ] && [ "$SECONDS" -lt "$deadline" ]; do
    before=0
    [ -f "$db" ] && before="$(runs)"
    "$writer" "$db" >"$work/out" 2>"$work/err" &
    pid=$!
    sleep "0.$(printf '%03d' $((RANDOM % 150)))"
    kill -9 "$pid" 2>/dev/null || fail "round $rounds: the writer ended by itself: $(cat "$work/err")"
    wait "$pid" 2>/dev/null || true
    reported="$(grep -c '^recorded' "$work/out" || true)"
    [ -f "$db" ] || { rounds=$((rounds + 1)); continue; } # killed before the file was made
    [ "$(query 'PRAGMA integrity_check')" = ok ] || fail "round $rounds: integrity_check: $(query 'PRAGMA integrity_check')"
    after="$(runs)"
    [ "$after" -ge $((before + reported)) ] ||
        fail "round $rounds: $before runs before, $reported reported, $after in the file"
    [ "$after" -le $((before + reported + 1)) ] ||
        fail "round $rounds: $after runs from $before and $reported reported"
    [ "$after" -gt $((before + reported)) ] && mid=$((mid + 1))
    [ "$after" = 0 ] && { rounds=$((rounds + 1)); continue; }
    partial="$(query 'SELECT COUNT(*) FROM (SELECT run_id FROM key_stats GROUP BY run_id HAVING COUNT(*) != 20) ')"
    [ "$partial" = 0 ] || fail "round $rounds: $partial runs without all their key rows"
    orphans="$(query 'SELECT COUNT(*) FROM runs WHERE id NOT IN (SELECT run_id FROM key_stats)')"
    [ "$orphans" = 0 ] || fail "round $rounds: $orphans runs without key rows"
    rounds=$((rounds + 1))
done
minimum=$((ROUNDS < 100 ? ROUNDS : 100))
[ "$rounds" -ge "$minimum" ] || fail "only $rounds rounds in the time given"
[ "$(query 'PRAGMA user_version')" = 4 ] || fail "user_version $(query 'PRAGMA user_version')"
echo "$rounds kills, $(query 'SELECT COUNT(*) FROM runs') runs in the file; $mid kills came between a commit and its report"
