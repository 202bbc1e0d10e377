#!/usr/bin/python3
"""The keyboard on a real X server: Esc does nothing; Alt+В calculates, Alt+О
writes the About text and Alt+З ends the program, as the close button does,
at once and with exit code 0."""

import sys

from x_session import BCLOSE, EDITS, XSession, wait_for

ABOUT_FIRST_LINE = " Название: программа для изучения Vitrell"


def main(program):
    for way in ("alt_ze", "button"):
        session = XSession({"LC_ALL": "ru_RU.UTF-8"})
        try:
            session.start(program)
            x, y = EDITS["ef1"]
            session.click((x + 40, y + 10))
            session.key("Escape")
            assert session.app.poll() is None, "Esc ended the program"
            if way == "alt_ze":
                session.key("alt+Cyrillic_ve")
                lines = session.listing_lines(expected_count=5)
                assert lines[0] == "X1.x [ 1500 ]= 4,96650248938901", lines
                # Reading the listing leaves the focus there; the next keys
                # are pressed from an edit again.
                session.click((x + 40, y + 10))
                session.key("alt+Cyrillic_o")
                # The run's listing has five lines too: wait for the About text.
                wait_for(lambda: session.listing_lines(expected_count=5)[0] == ABOUT_FIRST_LINE,
                         what="the About text")
                session.click((x + 40, y + 10))
                session.key("alt+Cyrillic_ze")
            else:
                session.click(BCLOSE)
            wait_for(lambda: session.app.poll() is not None, what=f"the end by {way}")
            assert session.app.returncode == 0, (way, session.app.returncode)
        finally:
            session.close()


if __name__ == "__main__":
    main(sys.argv[1])
