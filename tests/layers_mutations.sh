#!/usr/bin/env bash
# The layers check must catch what it is there for: each case copies src/,
# breaks the order in the copy in one way, and expects tests/layers.sh to
# fail with the message naming the fault. The untouched copy must pass.
set -euo pipefail
root="$1"
check="$root/tests/layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# file to add a line to | the line | what the check must say
cases=(
    "engine/judging.cpp|#include \"keyboard/keytable.h\"|upward include: engine/judging.cpp includes keyboard/keytable.h"
    "window/controls.h|#include \"engine/practiceengine.h\"|upward include: window/controls.h includes engine/practiceengine.h"
    "platform/files.cpp|#include \"window/widgets.h\"|upward include: platform/files.cpp includes window/widgets.h"
    "audio/sounds.h|#include \"shell/menubar.h\"|sideways include: audio/sounds.h includes shell/menubar.h"
    "news/newspopup.cpp|#include \"keyboard/keyboardpanel.h\"|sideways include: news/newspopup.cpp includes keyboard/keyboardpanel.h"
    "engine/judging.h|#include \"lessons/lesson.h\"|unknown folder src/lessons (included by engine/judging.h): add it to a floor"
    "lessons/lesson.cpp|#include \"engine/judging.h\"|unknown folder src/lessons (a folder of src): add it to a floor"
    # The history's four folders, each on its own floor.
    "historystore/historystore.cpp|#include \"historywindow/historyreader.h\"|upward include: historystore/historystore.cpp includes historywindow/historyreader.h"
    "history/runrecord.cpp|#include \"historystore/historystore.h\"|upward include: history/runrecord.cpp includes historystore/historystore.h"
    "historywindow/heatmap.cpp|#include \"historyclient/runrecorder.h\"|upward include: historywindow/heatmap.cpp includes historyclient/runrecorder.h"
    "engine/judging.cpp|#include \"history/runrecord.h\"|upward include: engine/judging.cpp includes history/runrecord.h"
    # Written other ways the compiler takes as well.
    "engine/judging.cpp|#include <keyboard/keytable.h>|upward include: engine/judging.cpp includes keyboard/keytable.h"
    "platform/files.cpp|#  include \"window/widgets.h\"|upward include: platform/files.cpp includes window/widgets.h"
    "audio/sounds.h|  # include <shell/menubar.h>|sideways include: audio/sounds.h includes shell/menubar.h"
    "window/controls.h|#include<engine/practiceengine.h>|upward include: window/controls.h includes engine/practiceengine.h"
)

failed=0
copy()
{
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -r "$root/src" "$work/tree/src"
}

copy
if ! bash "$check" "$work/tree" >"$work/out" 2>&1; then
    echo "FAIL: the untouched tree does not pass:"
    cat "$work/out"
    failed=1
fi

for row in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$row"
    copy
    mkdir -p "$(dirname "$work/tree/src/$file")"
    echo "$line" >>"$work/tree/src/$file"
    if bash "$check" "$work/tree" >"$work/out" 2>&1; then
        echo "FAIL: $file with $line passes the check"
        failed=1
    elif ! grep -qF "$expected" "$work/out"; then
        echo "FAIL: $file with $line: expected \"$expected\", got:"
        cat "$work/out"
        failed=1
    fi
done
exit "$failed"
