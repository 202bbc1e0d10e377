#!/usr/bin/python3
"""The explorer opened from the phase plot's right-click menu after a run of
10^6 steps, by keys and by the mouse, on a real X server. Opening it makes
the run again for its samples; once that run looked at the events inside
the menu's own handler, the menu deleted itself under Qt's feet and the
window died (malloc: unaligned tcache chunk). The explorer must open on the
run's last step and the window live on."""

import subprocess
import sys

from error_box import (ACCESSIBLE_ENV, start_accessibility_bus, stop_accessibility_bus,
                       window_titled)
from explorer_session import TITLE, node_named
from x_session import IIMG2, XSession, wait_for

STEPS = 1_000_000


def shown_menu(session, at):
    """(x, y, width, height) of the menu that opened with its corner at the
    pointer's place at, once it shows (a tooltip may show beside it)."""
    ids = session.run(["xdotool", "search", "--onlyvisible", "--class", "vitrell"],
                      check=False).stdout.decode().split()
    for window in ids:
        geometry = session.run(["xdotool", "getwindowgeometry", "--shell", window]).stdout
        values = dict(line.split("=", 1) for line in geometry.decode().split())
        box = tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        if int(window) != int(session.window) and abs(box[0] - at[0]) <= 2 \
                and abs(box[1] - at[1]) <= 2:
            return box
    return None


def open_after_long_run(program, by_mouse):
    session = XSession(ACCESSIBLE_ENV, screen="1600x1200x24")
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program)
        import pyatspi  # after the bus address is known
        session.set_edit("ei", str(STEPS))
        session.key("Return")
        lines = session.listing_lines(expected_count=5, timeout=120.0)
        assert lines[0].startswith(f"X1.x [ {STEPS} ]="), lines
        session.click(IIMG2, button=3)
        if by_mouse:
            # The last of its three entries.
            at = (session.origin[0] + IIMG2[0], session.origin[1] + IIMG2[1])
            x, y, width, height = wait_for(lambda: shown_menu(session, at), what="the menu")
            session.run(["xdotool", "mousemove", str(x + width // 2), str(y + height * 5 // 6),
                         "click", "1"])
        else:
            session.key("Up", "Return")
        explorer = wait_for(lambda: session.app.poll() is not None
                            or window_titled(pyatspi, TITLE), timeout=120.0,
                            what="the explorer on the bus")
        assert session.app.poll() is None, f"the window died ({session.app.returncode})"
        # It shows the run (its r beside the Hopf value), and the window answers.
        hopf = wait_for(lambda: node_named(explorer, "Параметр r и значение Хопфа"),
                        what="the explorer's r")
        assert hopf.description == "r = 28; r_H = 26,6666666666667 (q > b + 1)", hopf.description
        assert session.listing_lines(expected_count=5)[0] == lines[0]
        assert session.app.poll() is None, f"the window died ({session.app.returncode})"
    finally:
        stop_accessibility_bus(dbus_pid, launcher)
        session.close()


def main(program, way=None):
    if way is not None:
        open_after_long_run(program, way == "mouse")
        print("opened by", way, "after", STEPS, "steps")
        return
    # Each way in a process of its own: the accessibility library keeps the
    # first bus it met, and each session starts one.
    for way in ("keys", "mouse"):
        subprocess.run([sys.executable, __file__, program, way], check=True, timeout=280)


if __name__ == "__main__":
    main(*sys.argv[1:])
