#!/usr/bin/python3
"""Reads the running program over the accessibility bus, for the history test.

    history.py counts          "count hits" as the statistics panel shows them
    history.py table           the 成绩记录 window's table of runs: one line per
                               row, its cells separated by tabs
    history.py extents NAME    "x y width height" on the screen of the control
                               named NAME in the 成绩记录 window
    history.py text NAME       the text of the label captioned NAME there (its
                               accessible name reads "NAME：text")
    history.py describe NAME   the accessible description of the control
                               named NAME there
    history.py focused         "role<TAB>name" of the control with the
                               keyboard focus there

Needs the program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a
session bus with the accessibility bus launcher running.
"""

import sys
import time

import pyatspi

import panel

WINDOW_TITLE = "Kelvane - 成绩记录"


def history_window(timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "Kelvane":
                for window in app:
                    if window is not None and window.name == WINDOW_TITLE:
                        return window
        time.sleep(0.1)
    raise SystemExit("no window '%s' on the accessibility bus" % WINDOW_TITLE)


def find(node, test):
    """The first descendant for which test holds, depth first."""
    for child in node:
        if child is None:
            continue
        if test(child):
            return child
        found = find(child, test)
        if found is not None:
            return found
    return None


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "counts":
        window = panel.main_window(10)
        stats = next(c for c in window if c.getRoleName() == "panel" and c.name == "测试项目")
        print(panel.value_after(stats, "计   数:").name.strip(),
              panel.value_after(stats, "击中个数:").name.strip())
    elif len(sys.argv) == 2 and sys.argv[1] == "table":
        table = find(history_window(10),
                     lambda c: c.getRoleName() == "table" and c.name == "练习记录")
        if table is None:
            raise SystemExit("no table of runs")
        cells = table.queryTable()
        for row in range(cells.nRows):
            print("\t".join(cells.getAccessibleAt(row, column).name
                            for column in range(cells.nColumns)))
    elif len(sys.argv) == 3 and sys.argv[1] == "extents":
        control = find(history_window(10), lambda c: c.name == sys.argv[2])
        if control is None:
            raise SystemExit("no control '%s'" % sys.argv[2])
        box = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif len(sys.argv) == 3 and sys.argv[1] == "text":
        caption = sys.argv[2]
        control = find(history_window(10),
                       lambda c: c.getRoleName() == "label" and
                       (c.name == caption or c.name.startswith(caption + "：")))
        if control is None:
            raise SystemExit("no control '%s'" % caption)
        print(control.name[len(caption) + 1:])
    elif len(sys.argv) == 2 and sys.argv[1] == "focused":
        control = find(history_window(10),
                       lambda c: c.getState().contains(pyatspi.STATE_FOCUSED))
        if control is None:
            raise SystemExit("nothing has the focus")
        print("%s\t%s" % (control.getRoleName(), control.name))
    elif len(sys.argv) == 3 and sys.argv[1] == "describe":
        control = find(history_window(10), lambda c: c.name == sys.argv[2])
        if control is None:
            raise SystemExit("no control '%s'" % sys.argv[2])
        print(control.description)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
