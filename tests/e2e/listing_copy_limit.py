#!/usr/bin/python3
"""A large listing copied under an address-space limit, then pasted by another
program: the paste gets the whole text, or, where memory cannot serve it, the
error box says so (once it got nothing and nobody was told); the window and
its listing stay."""

import sys

from x_session import CDAT, MMEMO, XSession, read_clipboard, wait_for, wait_for_lines

MB = 1 << 20
LINES = 5_000_016
# Room above what the program holds after the run: enough for a copy of two
# bytes a character (about 310 MB) with the budget's margin, not for a second
# conversion of it to UTF-8 (up to three bytes a character) as a paste asks.
ROOM = 450 * MB
SMALL_COPY = b"X1.x [ 0 ]= 0,1\n"


def vm_size(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmSize:"):
                return int(line.split()[1]) * 1024
    raise AssertionError("no VmSize")


def main(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8"})
    try:
        session.start(program)
        session.set_edit("ei", "1000000")
        session.click(CDAT)
        session.key("Return")
        wait_for_lines(session, LINES, 240.0)
        # The copy of the check above goes, so the program holds the listing only.
        session.click(MMEMO)
        session.key("ctrl+Home", "shift+Down", "ctrl+c")
        wait_for(lambda: session.clipboard() == SMALL_COPY, 30.0, "a small copy")

        pid = session.app.pid
        limit = vm_size(pid) + ROOM
        session.run(["prlimit", f"--pid={pid}", f"--as={limit}"])
        session.click(MMEMO)
        session.key("ctrl+a", "ctrl+c")
        # Another program pastes: it gets the whole text, or the box says why.
        # Until the copy is made (it shows its progress meanwhile) the paste
        # still gets the small copy.
        pasted = wait_for(lambda: (lambda data: [data] if data != SMALL_COPY else None)(
            read_clipboard(session, 60.0)), 120.0, "the copy made")[0]
        print(f"the paste got {'nothing' if not pasted else f'{len(pasted)} bytes'}")
        if pasted:
            assert pasted.count(b"\n") == LINES, len(pasted)
        else:
            box = wait_for(lambda: session.find_window("^Vitrell$", timeout=0), 20.0,
                           "the box saying the paste got nothing")
            session.dismiss_box(box)

        assert session.app.poll() is None, f"the program ended ({session.app.returncode})"
        wait_for(lambda: len(session.windows_named("Vitrell$")) == 1, 20.0, "the window alone")
        session.click(MMEMO)
        session.key("ctrl+Home", "shift+Down", "shift+Down", "ctrl+c")
        wait_for(lambda: session.clipboard() == b"X1.x [ 0 ]= 0,1\nX1.t [ 0 ]= 0\n", 30.0,
                 "the listing's first lines")
        session.key("ctrl+End", "shift+Up", "ctrl+c")
        wait_for(lambda: (session.clipboard() or b"").startswith(b"Min ( X3[i].X )= "), 30.0,
                 "the listing's last line")
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1])
