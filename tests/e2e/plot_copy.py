#!/usr/bin/python3
"""A click on plot 2 after a run puts its 618 x 337 picture on the clipboard,
with the axes black on row 168 and column 309."""

import sys

from x_session import EDITS, IIMG2, XSession, read_png, wait_for


def main(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8"})
    try:
        session.start(program)
        # Before any run the click empties the clipboard and puts no picture,
        # the second time as the first. Each click is seen to act before the
        # clipboard is set again: a click still queued when another program
        # takes the clipboard would empty that program's text.
        for _ in range(2):
            session.set_clipboard_text("left by someone else")
            wait_for(lambda: session.clipboard() == b"left by someone else", what="the old text")
            session.click(IIMG2)
            wait_for(lambda: session.clipboard() in (None, b""), what="the clipboard to empty")

        x, y = EDITS["ef1"]
        session.click((x + 40, y + 10))
        session.key("Return")
        session.click(IIMG2)

        def picture():
            targets = session.clipboard("TARGETS") or b""
            return session.clipboard("image/png") if b"image/png" in targets else None
        width, height, rows = read_png(wait_for(picture, what="a picture on the clipboard"))
        assert (width, height) == (618, 337), (width, height)
        black = (0, 0, 0)
        for column in (0, 100, 200, 400, 500, 600):
            assert rows[168][column] == black, (column, rows[168][column])
        for row in (20, 100, 250, 336):
            assert rows[row][309] == black, (row, rows[row][309])
        assert rows[0][0] == (255, 255, 255), rows[0][0]
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1])
