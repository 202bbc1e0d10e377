#!/usr/bin/python3
"""Under a Russian locale the default texts run as they stand and the listing
reads the final block of step 1500 with decimal commas."""

import sys

from x_session import EDITS, XSession

EXPECTED = [
    "X1.x [ 1500 ]= 4,96650248938901",
    "X2.x [ 1500 ]= 8,33416779155454",
    "X3.x [ 1500 ]= 16,0284253307036",
    "X.t  [ 1500 ]= 10,5",
    " ",
]


def main(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8", "LC_NUMERIC": "ru_RU.UTF-8"})
    try:
        session.start(program)
        x, y = EDITS["ef1"]
        session.click((x + 40, y + 10))
        session.key("Return")
        lines = session.listing_lines(expected_count=len(EXPECTED))
        assert lines == EXPECTED, lines
        assert not session.windows_named("^Vitrell$"), "an error box opened"
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1])
