#!/usr/bin/python3
"""Nothing typed is lost or reordered, on a real X server.

- accelerator_then_digit: Alt+В and a digit 30 ms after it, well inside the
  100 ms that Qt's animated click waits; the run reads X[0] as it was before
  the digit, and the digit lands in the edit. (With no delay at all xdotool's
  remapping of the Cyrillic key is undone before the program reads it.)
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
    # xdotool types Alt+В by binding the letter to a spare key for a moment;
    # on a loaded machine the program may read the key after the binding is
    # gone and never see the accelerator. That shows as no run at all, unlike
    # the fault under test (a run with "0,12"), and only then is it retried.
    for attempt in (1, 2, 3):
        session = XSession({"LC_ALL": "ru_RU.UTF-8"})
        try:
            session.start(program)
            x, y = EDITS["ef1"]
            session.click((x + 80, y + 10))  # right of the text: the caret at its end
            session.run(["xdotool", "key", "--delay", "30", "alt+Cyrillic_ve", "2"])
            try:
                lines = session.listing_lines(expected_count=5, timeout=8.0)
            except AssertionError:
                # The listing's copies left the clipboard empty: no run.
                if attempt < 3 and not (session.clipboard() or b"").strip():
                    continue
                raise
            assert lines[0] == DEFAULT_FIRST, lines
            assert edit_text(session, "ef1") == "0,12"
            return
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
