#!/usr/bin/python3
"""Under C.UTF-8 the separator is ".": the default "0,007" is refused in the
error box, and the same numbers typed with "." give the same listing with "."."""

import sys

from x_session import EDITS, XSession, wait_for

EXPECTED = [
    "X1.x [ 1500 ]= 4.96650248938901",
    "X2.x [ 1500 ]= 8.33416779155454",
    "X3.x [ 1500 ]= 16.0284253307036",
    "X.t  [ 1500 ]= 10.5",
    " ",
]


def main(program):
    session = XSession({"LC_ALL": "C.UTF-8", "LC_NUMERIC": "C.UTF-8", "LANG": "C.UTF-8"})
    try:
        session.start(program)
        x, y = EDITS["ea1"]
        session.click((x + 40, y + 10))
        session.key("Return")
        box = session.find_window("^Vitrell$")
        session.dismiss_box(box)
        wait_for(lambda: not session.windows_named("^Vitrell$"), what="the box to close")

        session.set_edit("eh", "0.007")
        for name in ("ef1", "ef2", "ef3"):
            session.set_edit(name, "0.1")
        session.key("Return")
        lines = session.listing_lines(expected_count=len(EXPECTED))
        assert lines == EXPECTED, lines
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1])
