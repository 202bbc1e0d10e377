#!/usr/bin/python3
"""Started where no window can be shown, the program says so in one line on
standard error and ends with status 1, instead of the toolkit's abort."""

import os
import subprocess
import sys


def unused_display():
    """A display number no X server here answers on."""
    for number in range(900, 1000):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}")
                or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise AssertionError("no free display number")


def main(program):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"):
        env.pop(name, None)
    display = unused_display()
    cases = [
        ("display_not_set", {},
         "Vitrell: no display to show the window on (DISPLAY is not set)\n"),
        ("display_that_cannot_be_opened", {"DISPLAY": display},
         f'Vitrell: cannot open the display "{display}"\n'),
    ]
    for name, extra, expected in cases:
        result = subprocess.run([program], env={**env, **extra}, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=60)
        stderr = result.stderr.decode(errors="replace")
        assert (result.returncode, stderr) == (1, expected), \
            f"{name}: status {result.returncode}, standard error {stderr!r}"
        assert result.stdout == b"", f"{name}: standard output {result.stdout!r}"


if __name__ == "__main__":
    main(sys.argv[1])
