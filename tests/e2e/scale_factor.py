#!/usr/bin/python3
"""With a scale factor of 2 the window is twice as large and plot 2 on the
screen is its design-size picture with every pixel doubled: each picture
pixel becomes a 2 x 2 block of exactly its colour, so nothing is smoothed.
The clipboard keeps the 618 x 337 picture."""

import subprocess
import time
import sys

from x_session import EDITS, IIMG2, XSession, read_png

SCALE = 2


def screen_part(session, left, top, width, height):
    """The screen's pixels in the given rectangle, as rows of (r, g, b)."""
    data = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                           "PNG24:-"], env=session.env, check=True, capture_output=True,
                          timeout=60).stdout
    got_width, got_height, rows = read_png(data)
    assert (got_width, got_height) == (width, height), (got_width, got_height)
    return rows


def main(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8", "QT_SCALE_FACTOR": str(SCALE)},
                       screen="2048x1536x24", scale=SCALE)
    try:
        session.start(program)
        assert session.size == (983 * SCALE, 689 * SCALE), session.size
        x, y = EDITS["ef1"]
        session.click((x + 40, y + 10))
        session.key("Return")
        session.listing_lines(expected_count=5)
        session.click(IIMG2)
        width, height, picture_rows = read_png(session.clipboard_png())
        assert (width, height) == (618, 337), (width, height)
        assert picture_rows[168][0] == (0, 0, 0), "no axis: the plot was not drawn"

        # Away from the pointer, which last clicked the plot.
        session.run(["xdotool", "mousemove", "0", "0"])
        def wrong_pixels():
            shown = screen_part(session, session.origin[0] + 360 * SCALE,
                                session.origin[1] + 8 * SCALE, width * SCALE, height * SCALE)
            return [(column, row) for row in range(height) for column in range(width)
                    if any(shown[row * SCALE + dy][column * SCALE + dx] != picture_rows[row][column]
                           for dy in range(SCALE) for dx in range(SCALE))]

        # The click's "copied" tooltip stands over the plot for a second.
        wrong = wrong_pixels()
        deadline = time.monotonic() + 10
        while wrong and time.monotonic() < deadline:
            time.sleep(0.25)
            wrong = wrong_pixels()
        assert not wrong, f"{len(wrong)} picture pixels not shown as exact blocks, first {wrong[:5]}"
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1])
