#!/usr/bin/python3
"""A plain run of 10^8 steps: its progress dialog shows soon after Enter and
its bar moves; its cancel button cancels the run, the error box says so, and the
default run after it lists its exact five lines. Then another run of 10^8
steps, and the window is closed the way a window manager closes it: the
program ends within a second, with status 0 and no box on the way."""

import ctypes
import sys
import time

from error_box import ACCESSIBLE_ENV, start_accessibility_bus, stop_accessibility_bus, texts_of_box
from x_session import XSession, wait_for

DEFAULT_LINES = ["X1.x [ 1500 ]= 4,96650248938901", "X2.x [ 1500 ]= 8,33416779155454",
                 "X3.x [ 1500 ]= 16,0284253307036", "X.t  [ 1500 ]= 10,5", " "]
CANCELLED = "Расчёт прерван пользователем."
# The dialog's title starts with this; xdotool's patterns see only its ASCII.
DIALOG = "^Vitrell: "


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


def close_as_a_window_manager(display, window):
    """Sends the window WM_DELETE_WINDOW, what a window manager's close does."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.encode())
    assert dpy, "no display"
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    assert x11.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def progress_value(pyatspi):
    """The bar's value in the run's dialog, or None while there is none."""
    for node in dialog_nodes(pyatspi):
        if node.getRole() == pyatspi.ROLE_PROGRESS_BAR:
            return node.queryValue().currentValue
    return None


def dialog_nodes(pyatspi):
    """Every node of the run's dialog on the accessibility bus."""
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        for window in app or []:
            if window is None or not window.name.startswith("Vitrell: "):
                continue
            stack = [window]
            while stack:
                node = stack.pop()
                yield node
                stack.extend(child for child in node if child is not None)


def cancel_button(pyatspi):
    """The screen box (x, y, width, height) of the dialog's cancel button."""
    for node in dialog_nodes(pyatspi):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "Прервать":
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return box.x, box.y, box.width, box.height
    return None


def start_long_run(session):
    """Enter on ei with 10^8 steps; returns the dialog and the seconds it took."""
    session.set_edit("ei", "100000000")
    started = time.monotonic()
    session.key("Return")
    dialog = wait_for(lambda: session.find_window(DIALOG, timeout=0), timeout=30.0,
                      what="the progress dialog")
    return dialog, time.monotonic() - started


def main(program):
    session = XSession(ACCESSIBLE_ENV)
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program)
        import pyatspi  # after the bus address is known

        dialog, took = start_long_run(session)
        print(f"the dialog showed {took:.2f} s after Enter (xdotool polling included)")
        first = wait_for(lambda: progress_value(pyatspi), what="the bar on the bus")
        moved = wait_for(lambda: (value := progress_value(pyatspi) or 0) > first and value,
                         timeout=10.0, what="the bar to move")
        print(f"the bar moved from {first} to {moved}")

        # A click on the dialog's cancel button; the box names the cancel.
        x, y, width, height = wait_for(lambda: cancel_button(pyatspi), what="the cancel button")
        session.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                     "click", "1"])
        box = session.find_window("^Vitrell$", timeout=20.0)
        names = wait_for(lambda: texts_of_box(pyatspi), what="the box on the bus")
        assert CANCELLED in names, names
        session.dismiss_box(box)
        wait_for(lambda: not session.windows_named("^Vitrell$"), what="the box to close")
        assert not session.windows_named(DIALOG), "the dialog stayed"

        session.set_edit("ei", "1500")
        session.key("Return")
        lines = session.listing_lines(expected_count=5)
        assert lines == DEFAULT_LINES, lines

        # Closed during the run: out within a second, status 0, no box.
        start_long_run(session)
        closed = time.monotonic()
        close_as_a_window_manager(session.display, session.window)
        status = session.app.wait(timeout=30)
        took = time.monotonic() - closed
        print(f"the program ended {took:.2f} s after the close, status {status}")
        assert status == 0, status
        assert took < 1.0, took
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)


if __name__ == "__main__":
    main(sys.argv[1])
