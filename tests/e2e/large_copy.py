#!/usr/bin/python3
"""A detailed listing of 1.75 million lines (some 50 MB) selected whole and
copied: the copy's progress dialog maps soon after Ctrl+C, the window answers
another program's clipboard questions all through the copy (a copy of 50
million lines once kept the window deaf for 7.8-10.9 s), "999" and Enter typed
while the dialog shows do not act afterwards (once they replaced the listing),
and the clipboard then holds the whole listing, byte for byte what vitrell-cli
prints. The X server is watched for the dialog's map and unmap and asked for
the clipboard's targets over and over, so nothing is polled by sleeping; the
longest wait for an answer is printed.

A fast machine makes the copy's bytes in some 50 ms, over before another
process can type, so the program is given a file's name in
VITRELL_TEST_HOLD_COPY: while the file exists, the copy keeps its dialog shown
once its bytes are made. The file goes only once the typing has ended and the
window has answered a question asked after that: the server hands the program
its events in order, so the keys reached the window while the copy showed."""

import ctypes
import os
import select
import subprocess
import sys
import tempfile
import time

from x_session import MMEMO, XSession, read_clipboard, wait_for
from xlib_events import (DESTROY_NOTIFY, MAP_NOTIFY, SELECTION_NOTIFY, SUBSTRUCTURE_NOTIFY,
                         UNMAP_NOTIFY, X11, XEvent)

STEPS = 350_000
LINES = 5 * STEPS + 16


class CopyWatch:
    """Copies with Ctrl+A, Ctrl+C, types while the dialog shows, and asks for
    the clipboard's targets all the while: the program answers only when it
    looks at its events."""

    def __init__(self, session):
        self.session = session
        self.dpy = X11.XOpenDisplay(session.display.encode())
        assert self.dpy, "no display"
        root = X11.XDefaultRootWindow(self.dpy)
        X11.XSelectInput(self.dpy, root, SUBSTRUCTURE_NOTIFY)
        self.requestor = X11.XCreateSimpleWindow(self.dpy, root, 0, 0, 1, 1, 0, 0, 0)
        self.clipboard = X11.XInternAtom(self.dpy, b"CLIPBOARD", 0)
        self.targets = X11.XInternAtom(self.dpy, b"TARGETS", 0)
        self.property = X11.XInternAtom(self.dpy, b"VITRELL_TEST_TARGETS", 0)
        X11.XSync(self.dpy, 0)

    def close(self):
        X11.XCloseDisplay(self.dpy)

    def ask(self):
        X11.XConvertSelection(self.dpy, self.clipboard, self.targets, self.property,
                              self.requestor, 0)
        X11.XFlush(self.dpy)
        return time.monotonic()

    def copy(self, hold, timeout=120.0):
        """Returns the figures of one copy, held open while the file hold
        exists, which this removes once the typed keys have reached the
        window."""
        keys = subprocess.Popen(["xdotool", "key", "--delay", "30", "ctrl+a", "ctrl+c"],
                                env=self.session.env)
        start = time.monotonic()
        asked, longest, answers_while_shown = self.ask(), 0.0, 0
        dialog, mapped_at, typing, typed_at, gone_at = None, None, None, None, None
        received = XEvent()
        while time.monotonic() - start < timeout:
            while X11.XPending(self.dpy):
                X11.XNextEvent(self.dpy, ctypes.byref(received))
                now = time.monotonic()
                if received.type == SELECTION_NOTIFY:
                    longest = max(longest, now - asked)
                    if dialog is not None and gone_at is None:
                        answers_while_shown += 1
                    # Asked after the typing ended and answered: the window
                    # has had the keys, which came before the question.
                    if typed_at is not None and asked > typed_at and os.path.exists(hold):
                        os.remove(hold)
                    asked = self.ask()
                elif received.type == MAP_NOTIFY and dialog is None:
                    dialog, mapped_at = received.xmap.window, now
                    # The keyboard stays with the window: no window manager
                    # hands it to the dialog.
                    typing = subprocess.Popen(["xdotool", "key", "--delay", "20", "9", "9", "9",
                                               "Return"], env=self.session.env)
                elif received.type in (UNMAP_NOTIFY, DESTROY_NOTIFY) and \
                        received.xmap.window == dialog and gone_at is None:
                    gone_at = now
            if typing is not None and typed_at is None and typing.poll() is not None:
                typed_at = time.monotonic()
            if gone_at is not None and typed_at is not None and keys.poll() is not None:
                # One more answer after the copy: the window is back.
                if time.monotonic() - asked < 1.0 and time.monotonic() - gone_at < 5.0:
                    select.select([X11.XConnectionNumber(self.dpy)], [], [], 0.005)
                    continue
                break
            select.select([X11.XConnectionNumber(self.dpy)], [], [], 0.005)
        keys.wait(timeout=30)
        if typing is not None:
            typing.wait(timeout=30)
        longest = max(longest, time.monotonic() - asked if gone_at is None else 0.0)
        return {"longest": longest, "mapped": None if mapped_at is None else mapped_at - start,
                "typed_before_gone": typed_at is not None and gone_at is not None
                and typed_at < gone_at, "answers_while_shown": answers_while_shown,
                "shown_for": None if gone_at is None else gone_at - mapped_at}


def expected_listing(program):
    cli = os.path.join(os.path.dirname(program), "..", "cli", "vitrell-cli")
    return subprocess.run([cli, "--detailed", "--steps", str(STEPS), "--separator", ","],
                          check=True, capture_output=True, timeout=120).stdout


def small_copy(session, keys, want, what):
    def copied():
        session.click(MMEMO)
        session.key(*keys, "ctrl+c")
        return (session.clipboard() or b"").startswith(want)
    return wait_for(copied, 120.0, what)


def main(program):
    expected = expected_listing(program)
    assert expected.count(b"\n") == LINES and len(expected) > 32 << 20, len(expected)
    folder = tempfile.TemporaryDirectory()
    hold = os.path.join(folder.name, "hold-copy")
    session = XSession({"LC_ALL": "ru_RU.UTF-8", "VITRELL_TEST_HOLD_COPY": hold})
    watch = None
    try:
        session.start(program)
        session.set_edit("ei", str(STEPS))
        session.click((240 + 8, 576 + 8))  # cdat
        session.key("Return")
        # The last line is there once the run has ended; the program owns the
        # clipboard from then on, so a question for its targets waits for it.
        small_copy(session, ["ctrl+End", "shift+Up"], b"Min ( X3[i].X )= ", "the run's end")
        session.click(MMEMO)
        watch = CopyWatch(session)
        open(hold, "w").close()
        figures = watch.copy(hold)
        print(f"the dialog mapped {figures['mapped']} s after the keys and showed "
              f"{figures['shown_for']} s; {figures['answers_while_shown']} answers meanwhile; "
              f"the longest wait for an answer {figures['longest']:.3f} s", flush=True)
        assert figures["mapped"] is not None, "no dialog showed the copy's progress"
        assert figures["mapped"] < 10.0, figures
        assert figures["answers_while_shown"] > 0, "the window did not answer during the copy"
        # The copy is held open until the keys have reached the window.
        assert figures["typed_before_gone"], "the copy ended before the keys were typed"
        pasted = read_clipboard(session, 120.0)
        assert pasted is not None and len(pasted) == len(expected), \
            None if pasted is None else len(pasted)
        assert pasted == expected, "the clipboard differs from the listing"
        # "999" and Enter, had they acted, would have replaced the listing.
        small_copy(session, ["ctrl+Home", "shift+Down"], b"X1.x [ 0 ]= 0,1\n", "the first line")
        assert session.clipboard() == b"X1.x [ 0 ]= 0,1\n", session.clipboard()
        assert session.app.poll() is None, f"the program ended ({session.app.returncode})"
    finally:
        if watch is not None:
            watch.close()
        session.close()
        folder.cleanup()


if __name__ == "__main__":
    main(sys.argv[1])
