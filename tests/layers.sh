#!/usr/bin/env bash
# The source folders read top-down, one floor after another. A file may
# include its own folder and the floors below its own, never a floor above
# (an upward include) nor another folder on its own floor (a sideways one):
# so no two folders can include each other, even by way of others. This
# lists every include that breaks the order, and every folder no floor holds.
set -euo pipefail
src="$1/src"

# Top to bottom. Each subsystem sits above the ones it uses: settings
# restores the sound and keyboard choices, the mnemonics follow the keyboard
# panel, the keyboard panel and the news pop-up work with the practice
# engine, the Help menu opens the news window; the run history is four
# folders, one a floor: the program's side (historyclient: the run recorder
# and the weak-key practice) over the engine, the 成绩记录 window
# (historywindow, with the module's entry point) over the keyboard's keys and
# the store, the SQLite store (historystore) over the rules, and the rules
# (history) over the engine's run; the Chinese drills' module (drills: their
# composition and texts) over the engine whose drills it makes; the rules and
# data of the Chinese drills
# need only the platform, so that the window and the engine above may use
# them. A new folder goes on the floor just above the highest folder it
# includes.
floors=(
    app
    settings
    "audio shell"
    historyclient
    historywindow
    "keyboard news"
    historystore
    "history drills"
    engine
    window
    chinese
    platform
)

# The floor of folder $1, counted from the top; an unknown folder ends the
# check, saying where it belongs.
floor()
{
    local i
    for i in "${!floors[@]}"; do
        for name in ${floors[$i]}; do
            if [ "$name" = "$1" ]; then
                echo "$i"
                return
            fi
        done
    done
    echo "unknown folder src/$1 (${2:-}): add it to a floor of the list in tests/layers.sh" >&2
    exit 2
}

bad=0
for dir in "$src"/*/; do
    from="$(basename "$dir")"
    own=$(floor "$from" "a folder of src")
    while IFS=: read -r file target; do
        bracket="${target:0:1}"
        target="${target:1}"
        to="${target%%/*}"
        [ "$to" = "$from" ] && continue
        # <sys/stat.h>, <QtCore/...>: not ours, unless named as a folder of src.
        [ "$bracket" = "<" ] && [ ! -d "$src/$to" ] && continue
        other=$(floor "$to" "included by ${file#"$src"/}")
        if [ "$other" -lt "$own" ]; then
            echo "upward include: ${file#"$src"/} includes $target"
            bad=1
        elif [ "$other" -eq "$own" ]; then
            echo "sideways include: ${file#"$src"/} includes $target, on the same floor"
            bad=1
        fi
    # Written any way the compiler takes it: in quotes or angle brackets,
    # with spaces before or after the #.
    done < <(grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[a-z]+/[^"]+"|<[a-z]+/[^>]+>)' \
        --include='*.h' --include='*.cpp' "$dir" |
        sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])/:\1/; s/[">]$//')
done
exit "$bad"
