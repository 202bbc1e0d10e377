#!/usr/bin/python3
"""The explorer's 3D view on a real X server, read through the accessibility
bus: opened from the phase plot's menu after the default run, its tab chosen,
turned with a drag (the view tells its turn in its accessible description),
then exported as PNG, SVG and PDF through the export dialog and Qt's file
dialog. The SVG rendered by rsvg-convert and the PDF by pdftoppm agree with
the PNG where the curve is, within a pixel.

With VITRELL_SHOTS set to a folder, a screenshot of the turned view goes there.
"""

import os
import re
import subprocess
import sys
import tempfile

from error_box import ACCESSIBLE_ENV, start_accessibility_bus, stop_accessibility_bus
from explorer_session import TITLE, active_window, node_named, open_from_phase_plot_menu
from x_session import XSession, wait_for

TAB = "X1, X2, X3 в пространстве"
VIEW = "Трёхмерный вид X1, X2, X3"
TURN = re.compile(r"Поворот (-?[0-9]+)°, наклон (-?[0-9]+)°")


def centre_of(pyatspi, node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2, e


def turn_of(view):
    found = TURN.search(view.description)
    return (int(found.group(1)), int(found.group(2))) if found else None


def pixels(session, path):
    """Width, height and the RGB bytes of a picture, by ImageMagick."""
    size = session.run(["identify", "-format", "%w %h", path]).stdout.decode().split()
    raw = session.run(["convert", path, "-background", "white", "-flatten", "-depth", "8",
                       "rgb:-"]).stdout
    return int(size[0]), int(size[1]), raw


def bluish(raw, i):
    r, g, b = raw[3 * i], raw[3 * i + 1], raw[3 * i + 2]
    return b - max(r, g) > 30


def agree(png, other):
    """Curve pixels of the PNG missing from the other within a pixel, and
    clearly blue pixels of the other away from the PNG's curve."""
    w, h, a = png
    w2, h2, b = other
    assert (w, h) == (w2, h2), ((w, h), (w2, h2))

    def near(raw, x, y):
        return any(bluish(raw, v * w + u) for v in range(max(y - 1, 0), min(y + 2, h))
                   for u in range(max(x - 1, 0), min(x + 2, w)))
    curve = missed = strays = 0
    for y in range(h):
        for x in range(w):
            i = y * w + x
            if a[3 * i:3 * i + 3] == b"\x00\x00\xff":
                curve += 1
                missed += 0 if near(b, x, y) else 1
            if b[3 * i + 2] > 200 and b[3 * i] < 100 and b[3 * i + 1] < 100:
                strays += 0 if near(a, x, y) else 1
    return curve, missed, strays


def export(session, pyatspi, view, format_index, path):
    """Ctrl+Shift+S, the format chosen in the dialog from the keyboard (the
    format box has the focus first), the path typed into Qt's file dialog.
    A click into the view's corner, away from the curve, first gives the
    explorer the keyboard back from the dialog before. Each window is seen
    to have the keyboard before its keys are sent."""
    _, _, e = centre_of(pyatspi, view)
    session.run(["xdotool", "mousemove", str(e.x + 5), str(e.y + 5), "click", "1"])
    active_window(pyatspi, TITLE, "the explorer")
    session.key("ctrl+shift+s")
    active_window(pyatspi, "Экспорт рисунка", f"the export dialog for {path}")
    session.key("Home", *(["Down"] * format_index), "Return")
    active_window(pyatspi, "Сохранить рисунок", "the file dialog")
    session.key("ctrl+a")
    session.run(["xdotool", "type", "--delay", "10", path])
    session.key("Return")
    wait_for(lambda: os.path.isfile(path) and os.path.getsize(path) > 0, what=path)


def main(program):
    session = XSession(ACCESSIBLE_ENV, screen="1600x1200x24")
    dbus_pid, launcher = None, None
    folder = tempfile.mkdtemp(prefix="vitrell-e2e-3d-")
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program)
        import pyatspi  # after the bus address is known
        explorer = open_from_phase_plot_menu(session, pyatspi)
        tab = wait_for(lambda: node_named(explorer, TAB), what="the 3D view's tab")
        x, y, _ = centre_of(pyatspi, tab)
        session.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])
        view = wait_for(lambda: node_named(explorer, VIEW), what="the 3D view")
        first = wait_for(lambda: turn_of(view), what="the view's turn")

        # A drag of 100 pixels right and 40 down: half a degree a pixel.
        x, y, extents = centre_of(pyatspi, view)
        session.run(["xdotool", "mousemove", str(x), str(y), "mousedown", "1"])
        for step in range(1, 11):
            session.run(["xdotool", "mousemove", str(x + 10 * step), str(y + 4 * step)])
        session.run(["xdotool", "mouseup", "1"])
        wait_for(lambda: turn_of(view) == (first[0] - 50, first[1] + 20),
                 what=f"the turn of the drag from {first}, now {turn_of(view)}")
        shots = os.environ.get("VITRELL_SHOTS")
        if shots:
            session.run(["import", "-window", "root", "-crop",
                         f"{extents.width}x{extents.height}+{extents.x}+{extents.y}",
                         os.path.join(shots, "view3d-turned-explorer.png")])

        names = {}
        for index, extension in enumerate(("png", "svg", "pdf")):
            names[extension] = os.path.join(folder, "view." + extension)
            export(session, pyatspi, view, index, names[extension])
        png = pixels(session, names["png"])
        assert (png[0], png[1]) == (extents.width, extents.height), (png[:2], extents)
        w, h = png[0], png[1]
        session.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-b", "white", "-o",
                     os.path.join(folder, "svg.png"), names["svg"]])
        session.run(["pdftoppm", "-r", "72", "-png", "-singlefile", names["pdf"],
                     os.path.join(folder, "pdf")])
        for rendered in ("svg.png", "pdf.png"):
            curve, missed, strays = agree(png, pixels(session, os.path.join(folder, rendered)))
            print(f"{rendered}: {curve} curve pixels, {missed} missed, {strays} astray")
            assert curve > 1000 and missed == 0 and strays == 0, (rendered, curve, missed, strays)
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)
        subprocess.run(["rm", "-rf", folder], check=False)


if __name__ == "__main__":
    main(sys.argv[1])
