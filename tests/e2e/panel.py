#!/usr/bin/python3
"""Reads the running program's statistics panel and falling character from
the accessibility bus, as a screen reader would.

    panel.py watch SECONDS   one line "count hits total falling" every 50 ms
                             until SECONDS have passed or it is stopped;
                             values as the labels show them, the falling
                             character's caption in brackets.
    panel.py showing         every label showing in the main window, one
                             per line: its caption, a tab and its height in
                             pixels (the radical drill's large radical, the
                             mnemonic tip).

Needs the program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a
session bus with the accessibility bus launcher running.
"""

import sys
import time

import pyatspi


def main_window(timeout):
    """The main window's accessible, once the program is on the bus."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "Kelvane" and app.childCount > 0:
                for window in app:
                    if window is not None and window.name == "Kelvane 8.00":
                        return window
        time.sleep(0.1)
    raise SystemExit("the program is not on the accessibility bus")


def value_after(panel, caption):
    """The value label that follows its caption label in the panel."""
    children = list(panel)
    for i, child in enumerate(children[:-1]):
        if child.name == caption:
            return children[i + 1]
    raise SystemExit("no label '%s' in the panel" % caption)


def showing_labels(node, found):
    """The names of the labels below node that are showing."""
    for child in node:
        if child is None:
            continue
        if child.getRoleName() == "label" and child.getState().contains(pyatspi.STATE_SHOWING):
            height = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height
            found.append("%s\t%d" % (child.name, height))
        showing_labels(child, found)
    return found


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "showing":
        for name in showing_labels(main_window(10), []):
            print(name)
        return
    if len(sys.argv) != 3 or sys.argv[1] != "watch":
        raise SystemExit(__doc__)
    window = main_window(10)
    panel = next(c for c in window if c.getRoleName() == "panel" and c.name == "测试项目")
    count = value_after(panel, "计   数:")
    hits = value_after(panel, "击中个数:")
    total = value_after(panel, "字符总数:")
    # The practice area: the frame that holds the keyboard; the falling
    # character is its first label.
    practice = next(c for c in window if c.getRoleName() == "frame" and c.childCount > 0)
    falling = practice[0]
    end = time.monotonic() + float(sys.argv[2])
    while time.monotonic() < end:
        try:
            # Hits first: both labels change on the same refresh, so a
            # refresh between the two reads can only raise the count.
            hit_caption = hits.name.strip()
            line = "%s %s %s [%s]" % (
                count.name.strip(),
                hit_caption,
                total.name.strip(),
                falling.name,
            )
        except Exception:  # the program is gone
            break
        print(line, flush=True)
        time.sleep(0.05)


if __name__ == "__main__":
    main()
