#!/usr/bin/python3
"""A plot saved through its right-click menu and Qt's file dialog, on a real
X server.

- into_a_folder: the file is byte for byte the PNG the clipboard gives for
  the same plot.
- into_a_read_only_folder: /sys, which no one may create files in, root
  included (the tests run as root, for whom a folder without write
  permission is still writable). The box names the path and the system's
  reason, read through the accessibility bus; the listing and the plot stay
  as they were.
"""

import errno
import os
import sys
import tempfile

from error_box import (ACCESSIBLE_ENV, start_accessibility_bus, stop_accessibility_bus,
                       texts_of_box)
from x_session import EDITS, IIMG2, XSession, read_png, wait_for

READ_ONLY = "/sys"
# Qt's Russian for the file errors it words itself (qtbase_ru.qm, "QIODevice").
QT_RUSSIAN_REASONS = {errno.EACCES: "Доступ запрещён"}


def qt_catalogue_installed():
    return os.path.exists("/usr/share/qt6/translations/qtbase_ru.qm")


def copied_picture(session):
    """Clicks plot 2 and gives the PNG the clipboard then holds."""
    session.set_clipboard_text("not a picture")
    session.click(IIMG2)
    return session.clipboard_png()


def save_plot_as(session, path):
    """Right-clicks plot 2, chooses the save entry and types path into the
    file dialog, whose name field has the focus."""
    known = set(session.windows_named("."))
    session.click(IIMG2, button=3)
    # Up twice reaches the entry before the last (explore), save, whether or
    # not the pointer at the menu's corner lights the first. (A Cyrillic
    # accelerator would need xdotool's passing key binding, which a loaded
    # program may read too late.)
    session.key("Up", "Up", "Return")
    dialog = session.find_window("PNG$")
    assert dialog not in known
    geometry = session.run(["xdotool", "getwindowgeometry", "--shell", dialog]).stdout.decode()
    values = dict(line.split("=", 1) for line in geometry.split())
    # Over the dialog's bottom margin, away from its list and fields.
    session.run(["xdotool", "mousemove", str(int(values["X"]) + 4),
                 str(int(values["Y"]) + int(values["HEIGHT"]) - 3)])
    session.wait_for_keyboard(dialog, "the dialog")
    session.key("ctrl+a")
    session.run(["xdotool", "type", "--delay", "20", path])
    session.key("Return")
    wait_for(lambda: dialog not in session.windows_named("PNG$"), what="the dialog to close")


def run_default(session):
    x, y = EDITS["ef1"]
    session.click((x + 40, y + 10))
    session.key("Return")
    return session.listing_lines(expected_count=5)


def into_a_folder(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8"})
    try:
        session.start(program)
        run_default(session)
        copied = copied_picture(session)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "phase.png")
            save_plot_as(session, path)
            wait_for(lambda: os.path.exists(path), what="the saved file")
            with open(path, "rb") as saved:
                data = saved.read()
            assert data == copied, (len(data), len(copied))
            width, height, _ = read_png(data)
            assert (width, height) == (618, 337), (width, height)
    finally:
        session.close()


def into_a_read_only_folder(program):
    path = os.path.join(READ_ONLY, "vitrell-x1-x2.png")
    try:
        with open(path, "xb"):
            pass
        raise AssertionError(f"{READ_ONLY} took a file; the row needs a folder no one can write")
    except OSError as failure:
        reason = os.strerror(failure.errno)
        failure_errno = failure.errno
        assert failure.errno != errno.EEXIST
    session = XSession(ACCESSIBLE_ENV)
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program)
        lines = run_default(session)
        copied = copied_picture(session)
        save_plot_as(session, path)
        box = session.find_window("^Vitrell$")
        import pyatspi  # after the bus address is known
        names = wait_for(lambda: texts_of_box(pyatspi), what="the box on the accessibility bus")
        # Qt words the reasons it knows in the window's language, from its
        # catalogue for the locale; the others come from the C library.
        if qt_catalogue_installed():
            reason = QT_RUSSIAN_REASONS.get(failure_errno, reason)
        message = f"Cannot save the picture to {path}: {reason}."
        assert message in names, names
        session.dismiss_box(box)
        wait_for(lambda: not session.windows_named("^Vitrell$"), what="the box to close")
        assert session.listing_lines(expected_count=5) == lines
        assert copied_picture(session) == copied
        assert not os.path.exists(path)
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)


def main(program):
    for row in (into_a_folder, into_a_read_only_folder):
        print(row.__name__, flush=True)
        row(program)


if __name__ == "__main__":
    main(sys.argv[1])
