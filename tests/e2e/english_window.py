#!/usr/bin/python3
"""The window under an English locale (LANG=en_US.UTF-8, nothing else of the
locale set), as a screen reader reads it through the accessibility bus:
every node's name and description is English, with no Cyrillic left; the
controls carry the English names; the start texts are written with "." and
the first press of Calculate runs them as they stand."""

import os
import re
import sys

from accessible_run import finished_lines, listing_text, press
from error_box import (ACCESSIBLE_ENV, nodes_under, start_accessibility_bus,
                       stop_accessibility_bus, window_titled)
from x_session import XSession, wait_for

TITLE = "Vitrell, a program for studying the Lorenz equations"
CYRILLIC = re.compile("[\u0400-\u04ff]")
BUTTON, LISTING = "Calculate", "Calculation results"
NAMES = {BUTTON, LISTING, "Close", "About", "Detailed", "Plot of X1, X2, X3 against time T",
         "Phase portrait of X1 against X2", "Phase portrait of X3 against X2"}
DEFAULTS = {"X[0]": "0.1", "Y[0]": "0.1", "Z[0]": "0.1", "q": "10", "r": "28", "b": "3",
            "i": "1500", "h": "0.007"}
DEFAULT_LINES = ["X1.x [ 1500 ]= 4.96650248938901", "X2.x [ 1500 ]= 8.33416779155454",
                 "X3.x [ 1500 ]= 16.0284253307036", "X.t  [ 1500 ]= 10.5", " "]


def english_env():
    """The accessible program's environment with the language from LANG
    alone: whatever locale the test itself runs under is taken away."""
    env = {name: value for name, value in ACCESSIBLE_ENV.items() if not name.startswith("LC_")}
    env["LANG"] = "en_US.UTF-8"
    return env


def main(program):
    session = XSession(english_env())
    for name in [name for name in session.env if name.startswith("LC_") or name == "LANGUAGE"]:
        del session.env[name]
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program, title="Lorenz equations$")
        import pyatspi  # after the bus address is known
        window = wait_for(lambda: window_titled(pyatspi, TITLE), what="the English window")

        named, russian = {}, []
        for node in nodes_under(window):
            for text in (node.name, node.description):
                if CYRILLIC.search(text):
                    russian.append(f"{node.getRoleName()}: {text}")
            named.setdefault(node.name, node)
        assert not russian, russian
        assert NAMES <= set(named), sorted(NAMES - set(named))
        assert "copies the picture" in named["Phase portrait of X1 against X2"].description
        # The tooltips that were English stay so.
        assert named["h"].description == "Point of step", named["h"].description
        for name, text in DEFAULTS.items():
            shown = named[name].queryText().getText(0, -1)
            assert shown == text, (name, shown)

        # The first press runs the start texts as they stand.
        press(named[BUTTON])
        lines = wait_for(lambda: finished_lines(listing_text(named[LISTING]), "X1.x [ 1500 ]= "),
                         what="the default run's listing")
        assert lines == DEFAULT_LINES, lines
        assert session.windows_named("^Vitrell$") == [], "an error box"
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)


if __name__ == "__main__":
    os.environ.pop("LANGUAGE", None)
    main(sys.argv[1])
