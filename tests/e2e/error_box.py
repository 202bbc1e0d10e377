#!/usr/bin/python3
"""A text that does not convert: the error box, titled "Vitrell", reads the
message with its full stop (read through the accessibility bus); after it the
window takes a corrected run at once."""

import os
import signal
import subprocess
import sys

from x_session import EDITS, XSession, wait_for

MESSAGE = "'abc' is not a valid floating point value."
WINDOW_TITLE = "Программа для изучения Vitrell"
LISTING_NAME = "Результаты расчёта"


# The program under a Russian locale, its widgets always on the accessibility bus.
ACCESSIBLE_ENV = {"LC_ALL": "ru_RU.UTF-8", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                  "QT_ACCESSIBILITY": "1"}


def start_accessibility_bus(session):
    """A private session bus with the accessibility bus launcher on it; this
    process (pyatspi) and the program both use it."""
    out = subprocess.run(["dbus-launch", "--sh-syntax"], env=session.env, check=True,
                         capture_output=True, timeout=30).stdout.decode()
    values = {}
    for part in out.replace("\n", ";").split(";"):
        if "=" in part and not part.strip().startswith("export"):
            name, value = part.strip().split("=", 1)
            values[name] = value.strip("'")
    session.env["DBUS_SESSION_BUS_ADDRESS"] = values["DBUS_SESSION_BUS_ADDRESS"]
    dbus_pid = int(values["DBUS_SESSION_BUS_PID"])
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                env=session.env, start_new_session=True,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
    os.environ["DISPLAY"] = session.display
    return dbus_pid, launcher


def stop_accessibility_bus(dbus_pid, launcher):
    """Ends what start_accessibility_bus started; either may be None."""
    if launcher is not None:
        os.killpg(launcher.pid, signal.SIGTERM)
        launcher.wait(timeout=10)
    if dbus_pid is not None:
        os.kill(dbus_pid, signal.SIGTERM)


def nodes_under(root):
    """The node and every node below it on the accessibility bus."""
    found, stack = [], [root]
    while stack:
        node = stack.pop()
        found.append(node)
        stack.extend(child for child in node if child is not None)
    return found


def window_titled(pyatspi, title):
    """The top-level window of that title on the bus, or None while there is none."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == title:
                return window
    return None


def listing_is_empty(pyatspi):
    """Whether the window's listing holds no text, as the accessibility bus
    reads it now. An empty listing copies nothing, which no wait for the
    clipboard can tell from a copy still on its way."""
    window = wait_for(lambda: window_titled(pyatspi, WINDOW_TITLE), what="the window on the bus")
    listing = wait_for(lambda: next((node for node in nodes_under(window)
                                     if node.name == LISTING_NAME), None),
                       what="the listing on the bus")
    text = listing.queryText()
    return text.characterCount == 0 or text.getText(0, -1) == "\n"


def box_nodes(pyatspi):
    """Every node under the program's dialog titled Vitrell, or None."""
    box = window_titled(pyatspi, "Vitrell")
    return None if box is None else nodes_under(box)


def texts_of_box(pyatspi):
    """The names of every node under the program's dialog titled Vitrell."""
    nodes = box_nodes(pyatspi)
    return None if nodes is None else [node.name for node in nodes]


def main(program):
    session = XSession(ACCESSIBLE_ENV)
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program)
        session.set_edit("ef2", "abc")
        session.key("Return")
        box = session.find_window("^Vitrell$")

        import pyatspi  # after the bus address is known
        names = wait_for(lambda: texts_of_box(pyatspi), what="the box on the accessibility bus")
        assert MESSAGE in names, names

        session.dismiss_box(box)
        wait_for(lambda: not session.windows_named("^Vitrell$"), what="the box to close")

        session.set_edit("ef2", "0,1")
        session.key("Return")
        lines = session.listing_lines(expected_count=5)
        assert lines[0] == "X1.x [ 1500 ]= 4,96650248938901", lines
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)


if __name__ == "__main__":
    main(sys.argv[1])
