#!/usr/bin/python3
"""Times a key press to the pop-up menu it opens, by the X events themselves.

    keytime.py KEYSYM...   presses the keys together (e.g. Alt_L a) through
                           XTEST, to the window that has the focus, and
                           prints the milliseconds until the display maps a
                           pop-up (override-redirect) window; fails after
                           10 s without one.

The time runs from the request that presses the keys to the notice that the
menu is mapped, with no polling between: a program whose window thread is
busy shows the wait whole.
"""

import signal
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import xtest


def too_late(signum, frame):
    raise SystemExit("no menu was mapped within 10 s")


def main():
    signal.signal(signal.SIGALRM, too_late)
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    codes = []
    for name in sys.argv[1:]:
        code = screen.keysym_to_keycode(XK.string_to_keysym(name))
        if code == 0:
            raise SystemExit("no key for '%s'" % name)
        codes.append(code)
    begun = time.monotonic()
    for code in codes:
        xtest.fake_input(screen, X.KeyPress, code)
    for code in reversed(codes):
        xtest.fake_input(screen, X.KeyRelease, code)
    screen.flush()
    signal.alarm(10)
    while True:
        event = screen.next_event()
        if event.type == X.MapNotify and event.override:
            print(round((time.monotonic() - begun) * 1000))
            return


if __name__ == "__main__":
    main()
