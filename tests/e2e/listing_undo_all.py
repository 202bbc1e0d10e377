#!/usr/bin/python3
"""A detailed run of 10^6 steps fills the listing with 5,000,016 lines; all of
it selected and typed over leaves the one typed letter, and Ctrl+Z brings back
every line exactly."""

import hashlib
import sys

from x_session import CDAT, MMEMO, XSession, wait_for

LINES = 5_000_016


def copied_listing(session, what):
    """The whole listing through Ctrl+A, Ctrl+C and the clipboard."""
    session.click(MMEMO)
    session.key("ctrl+a", "ctrl+c")
    return wait_for(session.clipboard, 120.0, what)


def main(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8"})
    try:
        session.start(program)
        session.set_edit("ei", "1000000")
        session.click(CDAT)
        session.key("Return")
        lines = session.listing_lines(expected_count=LINES, timeout=240.0)
        assert lines[:3] == ["X1.x [ 0 ]= 0,1", "X1.t [ 0 ]= 0", " "], lines[:3]
        before = copied_listing(session, "the listing before the edit")
        assert before.count(b"\n") == LINES, before.count(b"\n")
        digest = hashlib.sha256(before).hexdigest()
        del before, lines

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
