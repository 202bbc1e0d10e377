#!/usr/bin/python3
"""A long run closed in its first moments, the way a window manager closes a
window: the window goes at the run's first look at its events, before any
progress dialog shows (Qt counts a window manager's close as input, and a run
that kept its input queued heard the close only with its dialog, 0.32-0.37 s
on), and the program ends with status 0 and no box. The X server is watched
for every window mapped and for the window's unmap, so nothing is polled.

Enter and the close are both sent while the program is stopped, so the close
waits in its queue right behind Enter and is there at the run's first look,
however long the test itself took to send it."""

import ctypes
import select
import sys
import time

from x_session import XSession
from xlib_events import (CLIENT_MESSAGE, DESTROY_NOTIFY, MAP_NOTIFY, STRUCTURE_NOTIFY,
                         SUBSTRUCTURE_NOTIFY, UNMAP_NOTIFY, X11, XEvent)


def start_close_and_watch(session, window, timeout=30.0):
    """Presses Enter and sends WM_DELETE_WINDOW behind it; returns the seconds
    until the window was unmapped and the windows mapped on the way."""
    dpy = X11.XOpenDisplay(session.display.encode())
    assert dpy, "no display"
    try:
        X11.XSelectInput(dpy, X11.XDefaultRootWindow(dpy), SUBSTRUCTURE_NOTIFY)
        X11.XSelectInput(dpy, window, STRUCTURE_NOTIFY)
        X11.XSync(dpy, 0)
        event = XEvent()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = X11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = X11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        with session.program_stopped():
            session.key("Return")
            assert X11.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
            X11.XSync(dpy, 0)
        sent = time.monotonic()
        mapped = []
        received = XEvent()
        while time.monotonic() - sent < timeout:
            while X11.XPending(dpy):
                X11.XNextEvent(dpy, ctypes.byref(received))
                if received.type == MAP_NOTIFY:
                    mapped.append(received.xmap.window)
                elif received.type in (UNMAP_NOTIFY, DESTROY_NOTIFY) and \
                        received.xmap.window == window:
                    return time.monotonic() - sent, mapped
            select.select([X11.XConnectionNumber(dpy)], [], [], 0.005)
        raise AssertionError("the window stayed")
    finally:
        X11.XCloseDisplay(dpy)


def main(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8"})
    try:
        session.start(program)
        session.set_edit("ei", "100000000")
        took, mapped = start_close_and_watch(session, int(session.window))
        status = session.app.wait(timeout=30)
        print(f"the window went {took:.3f} s after the close; windows mapped meanwhile: {mapped}")
        assert not mapped, "a dialog or a box showed before the window went"
        assert status == 0, status
        assert not session.windows_named("Vitrell"), "a window stayed"
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1])
