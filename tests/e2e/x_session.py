"""The real program in a private X server, driven as a person would drive it.

No window manager runs, so keys go to the window under the pointer: every
helper that types first moves the pointer onto the control and clicks it.
"""

import contextlib
import os
import signal
import struct
import subprocess
import tempfile
import time
import zlib

from xlib_events import bind_spare_keycodes

# Control positions inside the window's client area (the form's layout).
EDITS = {
    "eh": (256, 536), "ef3": (88, 520), "ea1": (88, 552), "ea2": (88, 576),
    "ea3": (88, 600), "ef1": (88, 472), "ef2": (88, 496), "ei": (256, 504),
}
CDAT = (240 + 8, 576 + 8)
FORM = (200, 268)  # between plot 1 and the listing: no control there
MMEMO = (8 + 150, 280 + 80)
IIMG2 = (360 + 150, 8 + 100)
BOK = (32 + 44, 648 + 12)
BCLOSE = (240 + 44, 648 + 12)
# The window's accelerators (Alt+В, Alt+О, Alt+З), missing from the server's
# US keymap: bound to spare keycodes before the program reads the keymap.
ACCELERATOR_KEYSYMS = ("Cyrillic_ve", "Cyrillic_o", "Cyrillic_ze")


def wait_for(condition, timeout=20.0, what="condition"):
    """Polls until condition() gives a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


def read_clipboard(session, timeout=120.0):
    """The clipboard's text, or None; a window busy with a run, or serving a
    large copy, may take longer than one xclip call usually waits."""
    try:
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=session.env,
                                capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    return result.stdout if result.returncode == 0 else None


def wait_for_lines(session, count, timeout):
    """Copies the whole listing every few seconds until it has count lines."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        session.click(MMEMO)
        session.key("ctrl+a", "ctrl+c")
        data = read_clipboard(session)
        if data is not None and data.count(b"\n") == count:
            return data
        time.sleep(3)
    raise AssertionError(f"the listing never had {count} lines")


class XSession:
    """Xvfb on a free display plus the program; close() ends both. With a
    scale factor the program's window is that many times larger, and points
    given in the form's pixels are scaled to match."""

    def __init__(self, env=None, screen="1280x1024x24", scale=1):
        self.xvfb = None
        self.app = None
        read_end, write_end = os.pipe()
        try:
            # Xvfb picks a free display itself and writes its number to the pipe.
            # Without -noreset it would reset, keymap and all, whenever its
            # last client left, as between the keymap's change and the start.
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = None
            number = b""
            while not number.endswith(b"\n"):
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise AssertionError("Xvfb did not start")
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.scale = scale
        self.env = dict(os.environ)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.env["DISPLAY"] = self.display
        self.env.update(env or {})
        wait_for(lambda: self.run(["xdpyinfo"], check=False).returncode == 0, what="the X server")
        bind_spare_keycodes(self.display, ACCELERATOR_KEYSYMS)

    def run(self, args, check=True, **kwargs):
        return subprocess.run(args, env=self.env, check=check, capture_output=True, timeout=30,
                              **kwargs)

    def start(self, program, title="Vitrell$"):
        """Starts the program and waits for its window, the one whose name
        matches title (the Russian one unless told)."""
        # Seen now and then on a busy machine: the program cannot reach the
        # fresh X server and ends at once. One more start tells that apart
        # from a program that cannot start at all, whose output is then shown.
        for attempt in (1, 2):
            errors = tempfile.TemporaryFile()
            self.app = subprocess.Popen([program], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=errors)
            self.window = wait_for(lambda: self.app.poll() is not None or self.find_window(
                title, timeout=0), timeout=60.0, what="the window")
            if self.app.poll() is None:
                break
            errors.seek(0)
            output = errors.read().decode(errors="replace")
            if attempt == 2:
                raise AssertionError(f"the program ended at start ({self.app.returncode}): "
                                     f"{output}")
        geometry = self.run(["xdotool", "getwindowgeometry", "--shell", self.window]).stdout
        values = dict(line.split("=", 1) for line in geometry.decode().split())
        self.origin = (int(values["X"]), int(values["Y"]))
        self.size = (int(values["WIDTH"]), int(values["HEIGHT"]))
        # A click on the bare form gives the window the keyboard; wait until
        # the server says so, so no key is lost to a window still starting.
        self.click(FORM)
        self.wait_for_keyboard(self.window, "the window")

    def wait_for_keyboard(self, window, what):
        """Waits until the server gives the window the keyboard: a key sent
        before would go to the window that had it."""
        wait_for(lambda: self.run(["xdotool", "getwindowfocus"], check=False).stdout.strip()
                 == str(window).encode(), what=f"{what} to take the keyboard")

    @contextlib.contextmanager
    def program_stopped(self):
        """The program stopped (SIGSTOP) for the body and continued after it:
        whatever the body sends through the X server waits in the program's
        queue and is read in one go, as if it had all come at once."""
        os.kill(self.app.pid, signal.SIGSTOP)
        try:
            yield
        finally:
            os.kill(self.app.pid, signal.SIGCONT)

    def find_window(self, pattern, timeout=60.0):
        """A shown window whose name matches the regular expression (ASCII only);
        with a timeout of 0, the window or None at once."""
        def found():
            result = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                              check=False)
            ids = result.stdout.decode().split()
            return ids[0] if ids else None
        if timeout == 0:
            return found()
        return wait_for(found, timeout, f"a window named {pattern!r}")

    def windows_named(self, pattern):
        result = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern], check=False)
        return result.stdout.decode().split()

    def click(self, point, button=1):
        x, y = self.origin[0] + point[0] * self.scale, self.origin[1] + point[1] * self.scale
        self.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)])

    def dismiss_box(self, box):
        """Clicks into a modal box and presses Enter, which presses its one button."""
        geometry = self.run(["xdotool", "getwindowgeometry", "--shell", box]).stdout.decode()
        values = dict(line.split("=", 1) for line in geometry.split())
        self.run(["xdotool", "mousemove", str(int(values["X"]) + int(values["WIDTH"]) // 2),
                  str(int(values["Y"]) + int(values["HEIGHT"]) // 2), "click", "1"])
        self.wait_for_keyboard(box, "the box")
        self.key("Return")

    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "30", *keys])

    def set_edit(self, name, text):
        x, y = EDITS[name]
        self.click((x + 40, y + 10))
        self.key("ctrl+a")
        self.run(["xdotool", "type", "--delay", "20", text])

    def set_clipboard_text(self, text):
        # xclip stays behind to serve the selection, so its output is not awaited.
        subprocess.run(["xclip", "-selection", "clipboard"], input=text.encode(), env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=30)

    def clipboard(self, target=None):
        args = ["xclip", "-o", "-selection", "clipboard"]
        if target:
            args += ["-t", target]
        result = self.run(args, check=False)
        return result.stdout if result.returncode == 0 else None

    def clipboard_png(self):
        """Waits for a picture on the clipboard and gives it as PNG bytes."""
        def picture():
            targets = self.clipboard("TARGETS") or b""
            return self.clipboard("image/png") if b"image/png" in targets else None
        return wait_for(picture, what="a picture on the clipboard")

    def listing_lines(self, expected_count=None, timeout=20.0):
        """Selects the whole listing, copies it and reads it back as lines.

        The copy is repeated every second until the lines are as many as
        expected, since a run may still be on its way when it is first made.
        """
        last_copy = [0.0]

        def copied():
            if time.monotonic() - last_copy[0] > 1.0:
                self.click(MMEMO)
                self.key("ctrl+a", "ctrl+c")
                last_copy[0] = time.monotonic()
            data = self.clipboard()
            if data is None:
                return None
            lines = data.decode("utf-8").split("\n")
            # The text area's last line is the empty one after the last break.
            if lines and lines[-1] == "":
                lines.pop()
            if expected_count is not None and len(lines) != expected_count:
                return None
            return lines or None
        return wait_for(copied, timeout, "the listing on the clipboard")

    def close(self):
        for process in (self.app, self.xvfb):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait(timeout=10)


def read_png(data):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG kind"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[j:j + 3]) for j in range(0, stride, channels)])
        previous = line
    return width, height, rows
