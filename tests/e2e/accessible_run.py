#!/usr/bin/python3
"""The window as a screen reader user meets it, read and driven through the
accessibility bus alone: every focusable control and every plot carries a
name a person reads, not a control's internal identifier; then a short run
and the default run are made by names only (texts set through the editable
text interface, the button pressed by its action, the listing read through
the text interface), with no coordinates and no keys."""

import sys

from error_box import (ACCESSIBLE_ENV, nodes_under, start_accessibility_bus,
                       stop_accessibility_bus, window_titled)
from x_session import XSession, wait_for

TITLE = "Программа для изучения Vitrell"
INTERNAL = {"bOk", "bclose", "mmemo", "iimg", "iimg2", "iimg3", "eh", "ef1", "ef2", "ef3", "ea1",
            "ea2", "ea3", "ei", "cdat", "bhelp", "fMain"}
DEFAULTS = {"X[0]": "0,1", "Y[0]": "0,1", "Z[0]": "0,1", "q": "10", "r": "28", "b": "3",
            "i": "1500", "h": "0,007"}
BUTTON, LISTING = "Вычислить", "Результаты расчёта"
PLOTS = ("График X1, X2, X3 от времени T", "Фазовый портрет X1 от X2",
         "Фазовый портрет X3 от X2")
DEFAULT_LINES = ["X1.x [ 1500 ]= 4,96650248938901", "X2.x [ 1500 ]= 8,33416779155454",
                 "X3.x [ 1500 ]= 16,0284253307036", "X.t  [ 1500 ]= 10,5", " "]


def press(node):
    actions = node.queryAction()
    names = [actions.getName(i).lower() for i in range(actions.nActions)]
    assert "press" in names, (node.name, names)
    actions.doAction(names.index("press"))


def listing_text(listing):
    """The whole text in one request: a count asked first and the text asked
    after it may see two states of a listing that a run is still filling."""
    return listing.queryText().getText(0, -1)


def finished_lines(text, expected_first):
    """The lines of a listing that holds a whole run's final block, which
    ends with its one-blank line; None while the run is still writing it (a
    slow run lets the window answer the bus in the middle)."""
    if not text.startswith(expected_first):
        return None
    lines = text.split("\n")
    if lines[-1] == "":
        lines.pop()
    return lines if len(lines) >= 5 and lines[-1] == " " else None


def run_with(pyatspi, by_name, texts, expected_first):
    """Sets the edits named in texts, presses the button and waits for a
    listing whose first line is expected_first; gives its lines."""
    for name, value in texts.items():
        by_name[name].queryEditableText().setTextContents(value)
        wait_for(lambda: by_name[name].queryText().getText(0, -1) == value,
                 what=f"the text of {name}")
    press(by_name[BUTTON])
    return wait_for(lambda: finished_lines(listing_text(by_name[LISTING]), expected_first),
                    what="the run's whole listing")


def main(program):
    session = XSession(ACCESSIBLE_ENV)
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program)
        import pyatspi  # after the bus address is known
        window = wait_for(lambda: window_titled(pyatspi, TITLE), what="the window on the bus")

        # Every control a user can reach, and every plot, has a real name.
        named = {}
        for node in nodes_under(window):
            focusable = node.getState().contains(pyatspi.STATE_FOCUSABLE)
            if not focusable and node.getRole() != pyatspi.ROLE_IMAGE:
                continue
            assert node.name.strip() and node.name not in INTERNAL, (node.getRoleName(), node.name)
            named[node.name] = node
        expected = set(DEFAULTS) | {BUTTON, LISTING, "Закрыть", "О программе", "Подробно"}
        expected |= set(PLOTS)
        assert expected <= set(named), sorted(expected - set(named))
        for plot in PLOTS:
            assert named[plot].getRole() == pyatspi.ROLE_IMAGE, plot
            assert "копирует рисунок" in named[plot].description, named[plot].description
        for name in DEFAULTS:
            assert named[name].getRole() == pyatspi.ROLE_TEXT, (name, named[name].getRoleName())
        assert named["h"].description == "Point of step", named["h"].description

        # Two runs by names alone: the second proves the texts set the first.
        lines = run_with(pyatspi, named, {"i": "2"}, "X1.x [ 2 ]= ")
        assert len(lines) == 5, lines
        lines = run_with(pyatspi, named, DEFAULTS, "X1.x [ 1500 ]= ")
        assert lines == DEFAULT_LINES, lines
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)


if __name__ == "__main__":
    main(sys.argv[1])
