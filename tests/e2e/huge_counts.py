#!/usr/bin/python3
"""Step counts up to 2^31 - 1, with the program under an address-space limit
as `ulimit -v` sets it: a count whose arrays do not fit (under the limit or
at all) fails with "Out of memory." before any line; a detailed count whose
arrays fit but whose listing does not fails mid-run with every line written
before it kept; 4294967295 wraps to -1 and runs one step. After each the
program is alive and the default run gives its five lines. Every wait is
bounded."""

import ctypes
import os
import re
import resource
import sys
import tempfile
import time

from error_box import (ACCESSIBLE_ENV, listing_is_empty, start_accessibility_bus,
                       stop_accessibility_bus, texts_of_box)
from x_session import CDAT, MMEMO, XSession, wait_for

MB = 1 << 20
# Room enough for Qt, the X and accessibility libraries and a few runs of the
# default size; the window starts in about 500 MB of address space.
START_LIMIT = 2048 * MB
# The detailed count whose three arrays (48 bytes a step) fit under the limit
# set for it while its listing does not.
MID_RUN_STEPS = 10_000_000
# What the listing may take before it is refused: small, so the copy of what
# was written fits once the run's arrays are freed, and the run fails in a
# second or two.
LISTING_ROOM = 24 * MB
# The budget keeps 64 MB of the room back for the rest of the program.
BUDGET_MARGIN = 64 * MB

DEFAULT_LINES = ["X1.x [ 1500 ]= 4,96650248938901", "X2.x [ 1500 ]= 8,33416779155454",
                 "X3.x [ 1500 ]= 16,0284253307036", "X.t  [ 1500 ]= 10,5", " "]
OPENING = ["X1.x [ 0 ]= 0,1", "X1.t [ 0 ]= 0", " "]
NUMBER = r"-?\d+(,\d+)?(E[+-]\d+)?"
STEP_LINE = [re.compile(rf"X1\.x \[ (\d+) \]= {NUMBER}"), re.compile(rf"X2\.x \[ (\d+) \]= {NUMBER}"),
             re.compile(rf"X3\.x \[ (\d+) \]= {NUMBER}"), re.compile(rf"X\.t \[ (\d+) \]= {NUMBER}"),
             None]


class XFixesCursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


class XFixesCursorNotifyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("subtype", ctypes.c_int), ("cursor_serial", ctypes.c_ulong),
                ("timestamp", ctypes.c_ulong), ("cursor_name", ctypes.c_ulong)]


class AnyEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("cursor", XFixesCursorNotifyEvent),
                ("pad", ctypes.c_long * 24)]


class PointerShape:
    """The pointer's image as the X server shows it, through XFixes, and the
    server's word of every change of it: a change however short is told, so
    nothing depends on sampling it in time."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xfixes = ctypes.CDLL("libXfixes.so.3")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xfixes.XFixesQueryExtension.argtypes = [ctypes.c_void_p] + [ctypes.POINTER(ctypes.c_int)] * 2
        self.xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(XFixesCursorImage)
        self.xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
        self.xfixes.XFixesSelectCursorInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                        ctypes.c_ulong]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XPending.argtypes = [ctypes.c_void_p]
        self.x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        assert self.dpy, "no display"
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        assert self.xfixes.XFixesQueryExtension(self.dpy, ctypes.byref(event_base),
                                                ctypes.byref(error_base)), "no XFixes"
        self.cursor_notify = event_base.value + 1  # XFixesCursorNotify

    def image(self):
        """The pointer's shape now and the server's serial of its cursor."""
        image = self.xfixes.XFixesGetCursorImage(self.dpy)
        assert image, "no cursor image"
        c = image.contents
        shape = (c.width, c.height, c.xhot, c.yhot,
                 tuple(c.pixels[i] for i in range(c.width * c.height)))
        serial = c.cursor_serial
        self.x11.XFree(image)
        return shape, serial

    def now(self):
        return self.image()[0]

    def watch(self):
        """From now on the server tells each change of the pointer's cursor."""
        self.xfixes.XFixesSelectCursorInput(self.dpy, self.x11.XDefaultRootWindow(self.dpy),
                                            1)  # XFixesDisplayCursorNotifyMask
        self.x11.XSync(self.dpy, 0)

    def changes(self):
        """The serials of the cursors shown since watch() or the last call, in
        order."""
        self.x11.XSync(self.dpy, 0)
        serials, event = [], AnyEvent()
        while self.x11.XPending(self.dpy):
            self.x11.XNextEvent(self.dpy, ctypes.byref(event))
            if event.type == self.cursor_notify:
                serials.append(event.cursor.cursor_serial)
        return serials

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def vm_size(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmSize:"):
            return int(line.split()[1]) * 1024
    raise AssertionError("no VmSize")


class Window:
    def __init__(self, session, pyatspi):
        self.session = session
        self.pyatspi = pyatspi
        self.detailed = False

    def alive(self):
        assert self.session.app.poll() is None, "the program ended"

    def run(self, steps, detailed):
        s = self.session
        if self.detailed != detailed:
            s.click(CDAT)
            self.detailed = detailed
        s.set_edit("ei", steps)
        s.key("Return")

    def box_text(self, timeout):
        """The error box's texts once it opens, after which it is dismissed."""
        s = self.session
        box = s.find_window("^Vitrell$", timeout=timeout)
        names = wait_for(lambda: texts_of_box(self.pyatspi), what="the box on the bus")
        s.dismiss_box(box)
        wait_for(lambda: not s.windows_named("^Vitrell$"), what="the box to close")
        return names

    def listing(self):
        """The listing once a run has ended: [] when the accessibility bus
        reads it empty, else its lines through Ctrl+A, Ctrl+C."""
        if listing_is_empty(self.pyatspi):
            return []
        s = self.session
        s.set_clipboard_text("nothing copied")
        wait_for(lambda: s.clipboard() == b"nothing copied", what="the clipboard set")
        s.click(MMEMO)
        s.key("ctrl+a", "ctrl+c")
        data = wait_for(lambda: (lambda d: d if d not in (None, b"nothing copied") else None)(
            s.clipboard()), 120.0, "the listing's copy")
        lines = data.decode("utf-8").split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        return lines

    def default_run_works(self):
        self.run("1500", False)
        lines = self.session.listing_lines(expected_count=5)
        assert lines == DEFAULT_LINES, lines
        self.alive()


def check_step_lines(lines):
    """Lines after the opening block: five a step, steps counting up from 1."""
    for i, line in enumerate(lines):
        pattern = STEP_LINE[i % 5]
        if pattern is None:
            assert line == " ", (i, line)
            continue
        match = pattern.fullmatch(line)
        assert match, (i, line)
        assert int(match.group(1)) == i // 5 + 1, (i, line)


def main(program):
    session = XSession(ACCESSIBLE_ENV)
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        # The program started from a shell under ulimit -v, as a user would,
        # with one malloc arena: otherwise a thread's first allocation while
        # another holds the arena reserves 64 MB of address space, at a moment
        # the scheduler chooses, and a limit measured a moment before no
        # longer leaves the room it meant to.
        with tempfile.TemporaryDirectory() as folder:
            starter = os.path.join(folder, "vitrell-limited")
            with open(starter, "w") as out:
                out.write(f"#!/bin/sh\nulimit -v {START_LIMIT // 1024}\n"
                          f"export MALLOC_ARENA_MAX=1\nexec '{program}'\n")
            os.chmod(starter, 0o755)
            session.start(starter)
        import pyatspi  # after the bus address is known
        window = Window(session, pyatspi)
        pid = session.app.pid
        assert resource.prlimit(pid, resource.RLIMIT_AS)[0] == START_LIMIT

        # Arrays refused before any line, detailed or not: 4.8 GB, beyond the
        # address-space limit only, and 103 GB for 2^31 + 1 samples.
        for steps in ("100000000", "2147483647"):
            for detailed in (False, True):
                window.run(steps, detailed)
                names = window.box_text(timeout=20)
                assert "Out of memory." in names, (steps, detailed, names)
                window.alive()
                assert window.listing() == [], (steps, detailed)
                window.default_run_works()

        # 4294967295 wraps to -1: one step, no box.
        window.run("4294967295", True)
        lines = window.session.listing_lines(expected_count=None)
        assert lines[:3] == OPENING, lines
        check_step_lines(lines[3:8])
        assert not session.windows_named("^Vitrell$")
        window.alive()
        window.default_run_works()

        # The pointer rests on ei, whose I-beam it shows; during the run it
        # shows the busy pointer instead, and the I-beam again afterwards.
        pointer = PointerShape(session.display)
        window.run("1500", True)
        wait_for(lambda: len(session.listing_lines()) > 5, what="a detailed default run")
        session.set_edit("ei", str(MID_RUN_STEPS))
        idle, idle_serial = pointer.image()
        pointer.watch()
        # Arrays that fit, a listing that does not: the limit is brought down
        # to what the program takes right before the run plus the arrays and
        # a little listing. (Measured before the default run above it once
        # missed 151 MB of address space taken meanwhile, and the arrays were
        # refused before any line.)
        limit = vm_size(pid) + 48 * MID_RUN_STEPS + BUDGET_MARGIN + LISTING_ROOM
        resource.prlimit(pid, resource.RLIMIT_AS, (limit, limit))
        started = time.monotonic()
        session.key("Return")
        # The box opens once the run has ended and given the pointer back;
        # what the pointer showed meanwhile the server has told, in order.
        session.find_window("^Vitrell$", timeout=60)
        shown = pointer.changes()
        # Other cursors, then ei's I-beam back, all before the box.
        back = shown.index(idle_serial) if idle_serial in shown else None
        assert back, f"the pointer never changed during the run: {shown}, ei's {idle_serial}"
        names = window.box_text(timeout=60)
        assert "Out of memory." in names, names
        window.alive()
        lines = window.listing()
        took = time.monotonic() - started
        assert lines[:3] == OPENING, lines[:10]
        body = lines[3:]
        # Many lines, far fewer than the 50,000,016 of the whole run.
        assert 50_000 < len(body) < 5 * MID_RUN_STEPS, len(body)
        check_step_lines(body)
        print(f"mid-run failure after {len(lines)} lines, {took:.1f} s to the copy")
        window.default_run_works()
        session.set_edit("ei", "1500")
        wait_for(lambda: pointer.now() == idle, what="the I-beam back over ei")
        pointer.close()
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)


if __name__ == "__main__":
    main(sys.argv[1])
