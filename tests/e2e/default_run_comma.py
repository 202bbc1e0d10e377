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
        # The window as it first shows: caption, client size, centred on the
        # 1280 x 1024 screen, with the program's 32 x 32 icon.
        name = session.run(["xdotool", "getwindowname", session.window]).stdout.decode()
        assert name.strip() == "Программа для изучения Vitrell", name
        assert session.size == (983, 689), session.size
        assert session.origin == ((1280 - 983) // 2, (1024 - 689) // 2), session.origin
        icon = session.run(["xprop", "-id", session.window, "_NET_WM_ICON"]).stdout.decode()
        assert "Icon (32 x 32)" in icon, icon[:200]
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
