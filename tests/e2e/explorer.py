#!/usr/bin/python3
"""The explorer on a real X server, read through the accessibility bus: opened
from the phase plot's right-click menu after the default run, zoomed with the
wheel about the pointer, panned with a drag, its pinned sample and the sample
under the pointer read from the status line; Ctrl+E typed in an edit turns it
to the time view.

The view says what part of the data it shows in its accessible description
("Видно: X2 от a до b; X1 от c до d."), so the zoom and the pan are checked
against the numbers the view itself reports.
"""

import re
import sys

from error_box import ACCESSIBLE_ENV, WINDOW_TITLE, start_accessibility_bus, stop_accessibility_bus
from explorer_session import TITLE, active_window, node_named, open_from_phase_plot_menu
from x_session import EDITS, XSession, wait_for

VIEW = "Фазовый портрет X1 от X2"
NUMBER = r"(-?[0-9]+(?:,[0-9]+)?(?:E[-+][0-9]+)?)"
SHOWN = re.compile(r"Видно: X2 от " + NUMBER + " до " + NUMBER + "; X1 от " + NUMBER + " до " +
                   NUMBER + r"\.")


def number(text):
    return float(text.replace(",", "."))


def shown_range(view):
    """(left, right, bottom, top) of the data the view shows now."""
    found = SHOWN.search(view.description)
    assert found, view.description
    return tuple(number(found.group(i)) for i in range(1, 5))


def main(program):
    session = XSession(ACCESSIBLE_ENV, screen="1600x1200x24")
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program)
        import pyatspi  # after the bus address is known
        # The menu's last entry opens the explorer on this plot's view.
        explorer = open_from_phase_plot_menu(session, pyatspi)
        view = wait_for(lambda: node_named(explorer, VIEW), what="the phase view")
        wait_for(lambda: SHOWN.search(view.description), what="the view's shown range")
        hopf = node_named(explorer, "Параметр r и значение Хопфа")
        assert hopf.description == "r = 28; r_H = 26,6666666666667 (q > b + 1)", hopf.description

        extents = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        centre = (extents.x + extents.width // 2, extents.y + extents.height // 2)
        left, right, bottom, top = shown_range(view)

        # Three notches of the wheel about a point left of the middle: the
        # width shown shrinks by 1.25^3 and the value under the pointer stays.
        at = (extents.x + extents.width // 4, centre[1])
        u_at = left + (right - left) * (at[0] - extents.x) / extents.width
        session.run(["xdotool", "mousemove", str(at[0]), str(at[1])])
        for _ in range(3):
            session.run(["xdotool", "click", "4"])
        wait_for(lambda: abs((right - left) / (shown_range(view)[1] - shown_range(view)[0])
                             - 1.953125) < 1e-6, what="the zoom of three notches")
        left, right, bottom, top = shown_range(view)
        u_after = left + (right - left) * (at[0] - extents.x) / extents.width
        assert abs(u_after - u_at) < (right - left) / extents.width * 2, (u_at, u_after)

        # A drag of 100 pixels right and 50 down moves the data with it.
        per_pixel = (right - left) / extents.width
        session.run(["xdotool", "mousemove", str(centre[0]), str(centre[1]), "mousedown", "1"])
        for step in range(1, 11):
            session.run(["xdotool", "mousemove", str(centre[0] + 10 * step),
                         str(centre[1] + 5 * step)])
        session.run(["xdotool", "mouseup", "1"])
        wait_for(lambda: abs(shown_range(view)[0] - (left - 100 * per_pixel))
                 < 2 * per_pixel, what="the pan of the drag")
        assert shown_range(view)[3] > top, (shown_range(view), top)

        # Ctrl+Right pins step 0 from the keyboard: the status line reads it
        # as the listing writes its numbers (x and t of sample 0 are the
        # opening block's "X1.x [ 0 ]= 0,1" and "X1.t [ 0 ]= 0").
        pinned = node_named(explorer, "Закреплённый отсчёт")
        active_window(pyatspi, TITLE, "the explorer")
        session.key("ctrl+Right")
        wait_for(lambda: re.fullmatch(r"Закреплён: k = 0; t = 0; x = 0,1; y = [0-9,]+; "
                                      r"z = [0-9,]+", pinned.description),
                 what="the pinned sample in the status line")

        # The pointer on the run's last sample, (X2, X1) = (8,334.., 4,966..),
        # brought into view by Home: the status line names a sample there.
        session.key("Home")
        wait_for(lambda: shown_range(view) != (left, right, bottom, top), what="the fit")
        left, right, bottom, top = shown_range(view)
        px = extents.x + extents.width * (8.33416779155454 - left) / (right - left)
        py = extents.y + extents.height * (top - 4.96650248938901) / (top - bottom)
        hover = node_named(explorer, "Отсчёт под указателем")
        session.run(["xdotool", "mousemove", str(int(px)), str(int(py))])
        text = wait_for(lambda: hover.description if "k = " in hover.description else None,
                        what="the sample under the pointer")
        assert re.match(r"Под указателем: k = [0-9]+; t = [0-9,]+; x = ", text), text

        # Ctrl+E from an edit of the window, where the X11 key bindings would
        # take it for the end of the line: the explorer turns to the time view.
        time_view = node_named(explorer, "График X1, X2, X3 от времени T")
        assert not time_view.getState().contains(pyatspi.STATE_SHOWING)
        x, y = EDITS["ef1"]
        session.click((x + 40, y + 10))
        active_window(pyatspi, WINDOW_TITLE, "the window")
        session.key("ctrl+e")
        wait_for(lambda: time_view.getState().contains(pyatspi.STATE_SHOWING),
                 what="the time view after Ctrl+E in an edit")
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)


if __name__ == "__main__":
    main(sys.argv[1])
