#!/usr/bin/python3
"""A long run closed in its first moments, the way a window manager closes a
window: the window goes at the run's first look at its events, before any
progress dialog shows (Qt counts a window manager's close as input, and a run
that kept its input queued heard the close only with its dialog, 0.32-0.37 s
on), and the program ends with status 0 and no box. The X server is watched
for every window mapped and for the window's unmap, so nothing is polled."""

import ctypes
import select
import sys
import time

from x_session import XSession

X11 = ctypes.CDLL("libX11.so.6")
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = ctypes.c_ulong
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XInternAtom.restype = ctypes.c_ulong
X11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                           ctypes.c_void_p]
X11.XFlush.argtypes = [ctypes.c_void_p]
X11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X11.XPending.argtypes = [ctypes.c_void_p]
X11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X11.XConnectionNumber.argtypes = [ctypes.c_void_p]
X11.XCloseDisplay.argtypes = [ctypes.c_void_p]

STRUCTURE_NOTIFY = 1 << 17
SUBSTRUCTURE_NOTIFY = 1 << 19
DESTROY_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY, CLIENT_MESSAGE = 17, 18, 19, 33


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class MapEvent(ctypes.Structure):
    # XMapEvent and XUnmapEvent start alike: the parent, then the window.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", ClientMessage), ("xmap", MapEvent),
                ("pad", ctypes.c_long * 24)]


def close_and_watch(display, window, timeout=30.0):
    """Sends WM_DELETE_WINDOW; returns the seconds until the window was
    unmapped and the windows mapped on the way."""
    dpy = X11.XOpenDisplay(display.encode())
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
        assert X11.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
        X11.XFlush(dpy)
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
        session.key("Return")
        took, mapped = close_and_watch(session.display, int(session.window))
        status = session.app.wait(timeout=30)
        print(f"the window went {took:.3f} s after the close; windows mapped meanwhile: {mapped}")
        assert not mapped, "a dialog or a box showed before the window went"
        assert status == 0, status
        assert not session.windows_named("Vitrell"), "a window stayed"
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1])
