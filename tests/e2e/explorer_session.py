"""What the explorer's end-to-end tests share: the default run in the window,
the explorer opened from the phase plot's right-click menu, and its nodes on
the accessibility bus found by name."""

from error_box import nodes_under, window_titled
from x_session import EDITS, IIMG2, wait_for

TITLE = "Исследование"


def active_window(pyatspi, title, what):
    """The window of that title on the bus once it has the keyboard (Qt
    counts it active from the server's word): a key sent before would go to
    the window that had it."""
    def active():
        window = window_titled(pyatspi, title)
        return window if window is not None and \
            window.getState().contains(pyatspi.STATE_ACTIVE) else None
    return wait_for(active, what=f"{what} to take the keyboard")


def node_named(root, name):
    for node in nodes_under(root):
        if node.name == name:
            return node
    return None


def open_from_phase_plot_menu(session, pyatspi):
    """Runs the default texts, chooses «Исследовать…», the menu's last entry,
    and returns the explorer's window on the bus."""
    x, y = EDITS["ef1"]
    session.click((x + 40, y + 10))
    session.key("Return")
    session.listing_lines(expected_count=5)
    session.click(IIMG2, button=3)
    session.key("Up", "Return")
    return wait_for(lambda: window_titled(pyatspi, TITLE), what="the explorer on the bus")
