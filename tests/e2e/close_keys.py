#!/usr/bin/python3
"""Alt+З and the close button end the program at once, with exit code 0;
Esc does not."""

import sys

from x_session import BCLOSE, EDITS, XSession, wait_for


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
                session.key("alt+Cyrillic_ze")
            else:
                session.click(BCLOSE)
            wait_for(lambda: session.app.poll() is not None, what=f"the end by {way}")
            assert session.app.returncode == 0, (way, session.app.returncode)
        finally:
            session.close()


if __name__ == "__main__":
    main(sys.argv[1])
