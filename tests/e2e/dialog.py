#!/usr/bin/python3
"""Reads the buttons of the running program's open dialog from the
accessibility bus, as a screen reader would.

    dialog.py buttons TITLE   the names of the push buttons of the dialog
                              titled TITLE, sorted, one per line; waits up to
                              10 s for the dialog to appear

Needs the program started with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a
session bus with the accessibility bus launcher running.
"""

import sys
import time

import pyatspi


def buttons(node, found):
    """Every push button below node."""
    for child in node:
        if child is None:
            continue
        if child.getRoleName() == "push button":
            found.append(child.name)
        buttons(child, found)
    return found


def dialog(title, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.name != "Kelvane":
                continue
            for window in app:
                if window is not None and window.name == title and window.getRoleName() in ("dialog", "alert"):
                    return window
        time.sleep(0.05)
    raise SystemExit("no dialog titled '%s' on the accessibility bus" % title)


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "buttons":
        raise SystemExit(__doc__)
    window = dialog(sys.argv[2], 10)
    end = time.monotonic() + 5
    names = []
    while time.monotonic() < end:
        names = sorted(buttons(window, []))
        if names:
            break
        time.sleep(0.05)
    print("\n".join(names))


if __name__ == "__main__":
    main()
