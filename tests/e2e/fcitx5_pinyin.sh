# fcitx5 with its Pinyin engine for the text drill's end-to-end tests,
# sourced after lib.sh: one poem of fortunes-zh as the only one the program
# finds, fcitx5 started on the test's own bus with Pinyin the default, and
# the environment that has the program use it.
#
#   e2e_one_poem TITLE AUTHOR   the entry copied byte for byte from the
#                               package's tang300 into the test's data folder
#   e2e_fcitx5_pinyin           starts fcitx5, waits until it answers
#   e2e_text_start              starts the program with both, chooses
#                               中文文章练习 and waits for its title

command -v fcitx5 >/dev/null || fail "fcitx5 is needed (scripts/setup installs it)"

e2e_one_poem()
{
    local poems=/usr/share/games/fortunes/tang300
    [ -r "$poems" ] || fail "fortunes-zh is needed ($poems)"
    mkdir -p "$E2E_WORK/data/games/fortunes" "$E2E_WORK/data-home"
    /usr/bin/python3 - "$poems" "$E2E_WORK/data/games/fortunes/tang300" "$1" "$2" <<'PY'
import sys
entries = open(sys.argv[1], encoding="utf-8").read().split("\n%\n")
chosen = [e for e in entries if sys.argv[3] in e and sys.argv[4] in e]
if len(chosen) != 1:
    raise SystemExit("no single " + sys.argv[3] + " in " + sys.argv[1])
open(sys.argv[2], "w", encoding="utf-8").write(chosen[0] + "\n%\n")
PY
}

e2e_fcitx5_pinyin()
{
    mkdir -p "$XDG_CONFIG_HOME/fcitx5"
    cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'INI'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
INI
    cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'INI'
[Behavior]
ShareInputState=All
INI
    # What it learns stays in the work folder: every run starts from the
    # same dictionaries.
    XDG_DATA_HOME="$E2E_WORK/fcitx5-data" fcitx5 --disable=cloudpinyin >"$E2E_WORK/fcitx5.log" 2>&1 &
    E2E_PIDS+=($!)
    fcitx_up() { fcitx5-remote >/dev/null 2>&1 && [ "$(fcitx5-remote)" != 0 ]; }
    e2e_until 20 "fcitx5 did not start: $(tail -n 5 "$E2E_WORK/fcitx5.log")" fcitx_up
}

showing() { /usr/bin/python3 "$(dirname "$0")/panel.py" showing | cut -f1; }
figures() { showing | grep '^速度 ' | head -n 1; }

e2e_text_start()
{
    export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
    e2e_start env XDG_DATA_DIRS="$E2E_WORK/data" XDG_DATA_HOME="$E2E_WORK/data-home"
    # 选项 → 桌面风格 (F) → 中文文章练习 (W).
    e2e_bar_menu 75
    xdotool key f Right
    e2e_await_menus 2
    xdotool key w
    e2e_await_menus 0
    title_is() { showing | grep -qx 'Kelvane-中文文章练习'; }
    e2e_until 10 "the title does not name the text drill: $(showing | head -n 3 | paste -sd ' ')" title_is
}
