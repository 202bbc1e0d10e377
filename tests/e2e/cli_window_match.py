#!/usr/bin/python3
"""vitrell-cli run as a process gives, for the same texts, what the real window
gives: its standard output is the window's listing line for line, its failure
line is the error box's text (read through the accessibility bus), and its
--plots PNGs are, pixel for pixel, the pictures a click on each plot puts on
the clipboard."""

import os
import subprocess
import sys
import tempfile

from error_box import (ACCESSIBLE_ENV, listing_is_empty, start_accessibility_bus,
                       stop_accessibility_bus, texts_of_box)
from x_session import CDAT, EDITS, MMEMO, XSession, read_png, wait_for

DEFAULTS = {"ei": "1500", "ea1": "10", "ea2": "28", "ea3": "3", "eh": "0,007", "ef1": "0,1",
            "ef2": "0,1", "ef3": "0,1"}
OPTIONS = {"ei": "--steps", "ea1": "--q", "ea2": "--r", "ea3": "--b", "eh": "--h", "ef1": "--x0",
           "ef2": "--y0", "ef3": "--z0"}
# Where a click on each plot lands, and the file --plots writes for it.
PLOTS = [((8 + 150, 8 + 100), "time.png"), ((360 + 150, 8 + 100), "xy.png"),
         ((360 + 150, 352 + 100), "zy.png")]

# name, edits changed from the start texts, detailed, how the run fails (None,
# RUN: the run's failure, or the option of a text that does not read, which
# vitrell-cli names before the run), whether the pictures are compared.
RUN = "run"
COMMA_ROWS = [
    ("default_run", {}, False, None, True),
    ("detailed_run", {"ei": "12"}, True, None, True),
    ("not_a_number", {"ef2": "abc"}, False, "--y0", False),
    ("overflow_after_lines", {"ei": "3", "eh": "1e200"}, True, RUN, False),
    ("division_by_zero", {"eh": "0"}, False, RUN, False),
    ("count_beyond_64_bits", {"ei": "1e30"}, False, "--steps", False),
    ("arrays_beyond_memory", {"ei": "2147483647"}, False, RUN, False),
    ("negative_count", {"ei": "-5"}, True, None, True),
    ("wrapped_count", {"ei": "4294967297"}, False, None, False),
]
POINT_ROWS = [
    ("point_separator", {"eh": "0.007", "ef1": "0.1", "ef2": "0.1", "ef3": "0.1"}, False, None,
     True),
    ("point_refuses_comma", {}, False, "--h", False),
]
SENTINEL = b"nothing copied yet"


def cli_run(cli, env, texts, detailed, plots_dir):
    args = [cli]
    for edit, option in OPTIONS.items():
        args.append(f"{option}={texts[edit]}")
    if detailed:
        args.append("--detailed")
    if plots_dir:
        args += ["--plots", plots_dir]
    child_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    child_env.update({k: v for k, v in env.items() if k.startswith("L")})
    return subprocess.run(args, env=child_env, capture_output=True, timeout=120)


def set_edit(session, name, text):
    """Replaces an edit's text; "--" lets a text start with "-"."""
    x, y = EDITS[name]
    session.click((x + 40, y + 10))
    session.key("ctrl+a")
    session.run(["xdotool", "type", "--delay", "20", "--", text])


def window_listing(session, pyatspi, failed):
    """The listing's lines, an empty list when it holds none. A run that
    succeeds lists lines, and the copy queued behind its Enter reads them; a
    failed one (its box closed) may have listed none, as the accessibility
    bus tells."""
    if failed and listing_is_empty(pyatspi):
        return []
    session.set_clipboard_text(SENTINEL.decode())
    wait_for(lambda: session.clipboard() == SENTINEL, what="the sentinel")
    session.click(MMEMO)
    session.key("ctrl+a", "ctrl+c")

    def copied():
        data = session.clipboard()
        return data if data not in (None, SENTINEL) else None
    data = wait_for(copied, timeout=60.0, what="the listing")
    lines = data.decode("utf-8").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def window_pictures(session):
    pictures = {}
    for point, name in PLOTS:
        session.set_clipboard_text(SENTINEL.decode())
        wait_for(lambda: session.clipboard() == SENTINEL, what="the sentinel")
        session.click(point)

        def picture():
            targets = session.clipboard("TARGETS") or b""
            return session.clipboard("image/png") if b"image/png" in targets else None
        pictures[name] = read_png(wait_for(picture, what=f"the picture of {name}"))
    return pictures


def run_rows(program, cli, env, rows):
    session = XSession(env)
    dbus_pid, launcher = None, None
    try:
        dbus_pid, launcher = start_accessibility_bus(session)
        session.start(program)
        import pyatspi  # after the bus address is known
        checked = False
        for name, edits, detailed, fails, pictures in rows:
            texts = dict(DEFAULTS, **edits)
            for edit in OPTIONS:
                set_edit(session, edit, texts[edit])
            if checked != detailed:
                session.click(CDAT)
                checked = detailed
            session.key("Return")
            message = None
            if fails:
                box = session.find_window("^Vitrell$")
                names = wait_for(lambda: texts_of_box(pyatspi), what="the box's texts")
                session.dismiss_box(box)
                wait_for(lambda: not session.windows_named("^Vitrell$"), what="the box to close")
                message = names
            lines = window_listing(session, pyatspi, fails is not None)
            with tempfile.TemporaryDirectory() as plots_dir:
                result = cli_run(cli, env, texts, detailed, plots_dir if pictures else None)
                out = result.stdout.decode("utf-8")
                err = result.stderr.decode("utf-8")
                assert out == "".join(line + "\n" for line in lines), (name, out, lines)
                if fails == RUN:
                    assert result.returncode == 1, (name, result.returncode, err)
                    assert err.endswith("\n") and err.count("\n") == 1, (name, err)
                    assert err[:-1] in message, (name, err, message)
                elif fails:
                    # The box's message after the option's name, maybe with a
                    # hint to --separator after it.
                    prefix = f"vitrell-cli: {fails}: "
                    assert result.returncode == 2, (name, result.returncode, err)
                    assert err.startswith(prefix) and err.count("\n") == 1, (name, err)
                    assert any(text and err[len(prefix):].startswith(text) for text in message), (
                        name, err, message)
                else:
                    assert result.returncode == 0, (name, result.returncode, err)
                    assert err == "", (name, err)
                if pictures:
                    clipboard = window_pictures(session)
                    for _, file in PLOTS:
                        with open(os.path.join(plots_dir, file), "rb") as f:
                            written = read_png(f.read())
                        assert written == clipboard[file], (name, file, "pixels differ")
            print(f"{name}: same as the window", flush=True)
    finally:
        session.close()
        stop_accessibility_bus(dbus_pid, launcher)


def main(program, cli, locale):
    """One locale per process: the accessibility library keeps its first bus."""
    if locale == "comma":
        run_rows(program, cli, ACCESSIBLE_ENV, COMMA_ROWS)
    else:
        point_env = dict(ACCESSIBLE_ENV, LC_ALL="C.UTF-8", LC_NUMERIC="C.UTF-8", LANG="C.UTF-8")
        run_rows(program, cli, point_env, POINT_ROWS)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
