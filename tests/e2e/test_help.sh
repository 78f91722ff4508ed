#!/usr/bin/env bash
# Help items on the real program in a folder whose name holds blanks, quotes,
# a semicolon and shell syntax: the feature description reaches the desktop's
# opener as exactly that file, the home page as its address, and the news
# switch lands in "v.sz" beside the program.
source "$(dirname "$0")/lib.sh" "$1"

# The desktop's opener, replaced by one that notes what it is given.
mkdir -p "$E2E_WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened.txt"\n' "$E2E_WORK" >"$E2E_WORK/bin/xdg-open"
chmod +x "$E2E_WORK/bin/xdg-open"
export PATH="$E2E_WORK/bin:$PATH"

folder="$E2E_WORK/程序 \"a b\"; 'c' \$(touch x) & d"
mv "$E2E_FOLDER" "$folder"
E2E_PROGRAM="$folder/$(basename "$E2E_PROGRAM")"

help_item()
{
    e2e_bar_menu 140
    xdotool key "$1"
    e2e_await_menus 0
}
# Waits until the opener has been called $1 times; prints its last argument.
opened()
{
    called() { [ "$(wc -l <"$E2E_WORK/opened.txt" 2>/dev/null || echo 0)" -ge "$1" ]; }
    e2e_until 5 "the opener was not called $1 times" called "$1"
    tail -n 1 "$E2E_WORK/opened.txt" 2>/dev/null || true
}

e2e_start

help_item n
url="$(opened 1)"
# A file URL, percent-encoded: decoded, it must name exactly that file.
path="$(printf '%b' "${url//%/\\x}")"
[ "$path" = "file://$folder/《Kelvane》功能介绍.txt" ] || fail "feature description opened as '$url'"
[ ! -e "$E2E_WORK/x" ] || fail "part of the folder name ran as a command"

help_item s
[ "$(opened 2)" = "https://www.example.com/" ] || fail "home page: $(opened 2)"

help_item x
e2e_until 2 "no switch file" test -f "$folder/v.sz"
[ "$(od -An -c "$folder/v.sz" | tr -s ' ')" = " T r u e \r \n" ] || fail "switch file: $(od -An -c "$folder/v.sz")"

kill -0 "$E2E_PID" || fail "the program ended"
e2e_done
