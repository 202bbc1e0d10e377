#!/usr/bin/python3
"""A detailed run of 10^6 steps fills the listing with 5,000,016 lines; all of
it selected and typed over leaves the one typed letter, and Ctrl+Z brings back
every line exactly."""

import hashlib
import sys

from x_session import CDAT, MMEMO, XSession, read_clipboard, wait_for, wait_for_lines

LINES = 5_000_016


def copied_listing(session, what):
    """The whole listing through Ctrl+A, Ctrl+C and the clipboard."""
    session.click(MMEMO)
    session.key("ctrl+a", "ctrl+c")
    return wait_for(lambda: read_clipboard(session), 120.0, what)


def main(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8"})
    try:
        session.start(program)
        session.set_edit("ei", "1000000")
        session.click(CDAT)
        session.key("Return")
        before = wait_for_lines(session, LINES, 240.0)
        assert before.startswith(b"X1.x [ 0 ]= 0,1\nX1.t [ 0 ]= 0\n \n"), before[:40]
        digest = hashlib.sha256(before).hexdigest()
        del before

        session.click(MMEMO)
        session.key("ctrl+a")
        session.run(["xdotool", "type", "--delay", "30", "q"])
        wait_for(lambda: copied_listing(session, "the typed letter") == b"q", 60.0,
                 "the listing replaced by the typed letter")

        session.click(MMEMO)
        session.key("ctrl+z")
        after = wait_for(lambda: (lambda data: data if data.count(b"\n") == LINES else None)(
            copied_listing(session, "the listing after undo")), 120.0, "every line back")
        assert hashlib.sha256(after).hexdigest() == digest, "the lines came back changed"
        assert session.app.poll() is None, "the program ended"
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1])
