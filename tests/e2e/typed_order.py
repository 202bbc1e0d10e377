#!/usr/bin/python3
"""Nothing typed is lost or reordered, on a real X server.

- accelerator_then_digit: Alt+В and a digit that the program reads in one go,
  well inside the 100 ms that Qt's animated click waits (both are typed while
  the program is stopped); the run reads X[0] as it was before the digit, and
  the digit lands in the edit.
- forty_thousand_characters: a text of 40,000 characters pasted into an edit
  stays whole, so the run fails on it (cut at 32,767 it would be all zeros
  and convert); the box quotes it shortened in the middle so that it fits the
  screen, and its details hold the whole message. The box is read through
  the accessibility bus.
"""

import sys

from error_box import (ACCESSIBLE_ENV, box_nodes, start_accessibility_bus,
                       stop_accessibility_bus, texts_of_box)
from x_session import EDITS, XSession, wait_for

DEFAULT_FIRST = "X1.x [ 1500 ]= 4,96650248938901"


def edit_text(session, name):
    """The edit's whole text, copied through the clipboard."""
    x, y = EDITS[name]
    session.set_clipboard_text("not yet")
    session.click((x + 40, y + 10))
    session.key("ctrl+a", "ctrl+c")
    return wait_for(lambda: (lambda t: t if t not in (None, b"not yet") else None)(
        session.clipboard()), what=f"the text of {name}").decode()


def accelerator_then_digit(program):
    session = XSession({"LC_ALL": "ru_RU.UTF-8"})
    try:
        session.start(program)
        x, y = EDITS["ef1"]
        session.click((x + 80, y + 10))  # right of the text: the caret at its end
        # However slow the machine, the digit waits in the queue right behind
        # the accelerator, not after the animated click.
        with session.program_stopped():
            session.key("alt+Cyrillic_ve", "2")
        lines = session.listing_lines(expected_count=5)
        assert lines[0] == DEFAULT_FIRST, lines
        assert edit_text(session, "ef1") == "0,12"
    finally:
        session.close()


def show_details(pyatspi):
    """Presses the box's "Show Details..." through its action, in English or
    in the words of Qt's Russian catalogue."""
    for node in box_nodes(pyatspi) or []:
        if node.name.startswith(("Show Details", "Показать подробности")):
            node.queryAction().doAction(0)
            return True
    return None


def texts_in_box(pyatspi):
    """The texts of the box's nodes that have a text interface."""
    texts = []
    for node in box_nodes(pyatspi) or []:
        try:
            text = node.queryText()
        except NotImplementedError:
            continue
        texts.append(text.getText(0, text.characterCount))
    return texts


def forty_thousand_characters(program):
    text = "0" * 39999 + "x"
    session = XSession(ACCESSIBLE_ENV)
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program)
        session.set_clipboard_text(text)
        x, y = EDITS["ef1"]
        session.click((x + 40, y + 10))
        session.key("ctrl+a", "ctrl+v", "Return")
        box = session.find_window("^Vitrell$")
        import pyatspi  # after the bus address is known
        names = wait_for(lambda: texts_of_box(pyatspi), what="the box on the accessibility bus")
        # The box fits the screen: its message quotes the text shortened in
        # the middle, and its details hold the whole message.
        whole = f"'{text}' is not a valid floating point value."
        short = f"'{text[:40]}…{text[-40:]}' is not a valid floating point value."
        assert short in names, [name[:40] + "…" + name[-40:] for name in names if name]
        wait_for(lambda: show_details(pyatspi), what="the box's details button")
        wait_for(lambda: any(whole in t for t in texts_in_box(pyatspi)) or None,
                 what="the whole message in the box's details")
        session.dismiss_box(box)
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)


def main(program):
    for row in (accelerator_then_digit, forty_thousand_characters):
        print(row.__name__, flush=True)
        row(program)


if __name__ == "__main__":
    main(sys.argv[1])
