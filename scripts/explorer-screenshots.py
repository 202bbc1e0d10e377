#!/usr/bin/python3
"""The README's pictures of the explorer, taken in Xvfb: the default
parameters over 20,000 steps of h = 0.005, the phase view zoomed by four
notches of the wheel into the left wing, and the 3D view turned by a drag.

    python3 scripts/explorer-screenshots.py build/ui/vitrell docs
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from x_session import XSession  # noqa: E402


def main(program, out):
    session = XSession({"LC_ALL": "ru_RU.UTF-8"}, screen="1600x1000x24")
    try:
        session.start(program)
        session.set_edit("ei", "20000")
        session.set_edit("eh", "0,005")
        session.key("Return")
        time.sleep(2)
        session.key("ctrl+e")
        explorer = session.find_window("Исследование")
        session.run(["xdotool", "windowmove", explorer, "0", "0"])
        session.run(["xdotool", "windowsize", explorer, "1100", "760"])
        time.sleep(1)
        session.key("ctrl+Tab")
        session.run(["xdotool", "mousemove", "390", "470"])
        for _ in range(4):
            session.run(["xdotool", "click", "4"])
        # The exact picture once the frame rests, with a sample under the pointer.
        time.sleep(1)
        session.run(["xdotool", "mousemove", "420", "420"])
        time.sleep(1)
        session.run(["import", "-window", explorer, os.path.join(out, "explorer-wing.png")])
        session.key("ctrl+Tab", "ctrl+Tab")
        time.sleep(1)
        session.run(["xdotool", "mousemove", "550", "400", "mousedown", "1"])
        for i in range(1, 11):
            session.run(["xdotool", "mousemove", str(550 + 12 * i), str(400 + 4 * i)])
        session.run(["xdotool", "mouseup", "1"])
        time.sleep(1)
        session.run(["import", "-window", explorer, os.path.join(out, "explorer-3d.png")])
    finally:
        session.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
