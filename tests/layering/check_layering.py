#!/usr/bin/env python3
"""Fails when a source file includes across the layers the wrong way.

The layers, bottom up: core/ (no GUI), present/, run/; qtgui/ (QtGui only:
the surfaces, fonts and picture files the window, the command line and the
page's label tool share); then ui/ (the only folder that knows Qt Widgets),
cli/ and web/. A folder may include its own layer and those below it: every
crossing follows from the layers, with no file let through by name. Qt
headers belong to qtgui/, ui/, cli/ and web/; tests/<layer>/ follows its
layer's Qt rule, and the window's tests (tests/ui/), the shared test helpers
(tests/support/) and the benchmarks may use Qt as the window does.

Usage: check_layering.py SOURCE_ROOT [QT_WIDGETS_INCLUDE_DIR]
The Qt Widgets include folder lists the headers that belong to Widgets; without
it, only headers spelled QtWidgets/... count as Widgets headers.
"""
import pathlib
import re
import sys

# The project folders each layer may include.
ALLOWED = {
    "core": {"core"},
    "present": {"core", "present"},
    "run": {"core", "present", "run"},
    "qtgui": {"core", "present", "qtgui"},
    "cli": {"core", "present", "run", "qtgui", "cli"},
    "ui": {"core", "present", "run", "qtgui", "ui"},
    "web": {"core", "present", "run", "qtgui", "web"},
}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# <QString>, <QtCore/QString>, <QtWidgets>, <qglobal.h>.
QT_HEADER = re.compile(r"^(Qt[A-Za-z]*(/.*)?|Q[A-Z][A-Za-z0-9]*|q[a-z0-9_]+\.h)$")


def qt_rule(relative):
    """'any', 'no-widgets' or 'none' for the file at this path."""
    parts = relative.parts
    if parts[0] == "bench" or parts[:2] in (("tests", "ui"), ("tests", "support")):
        return "any"
    layer = parts[1] if parts[0] == "tests" and len(parts) > 2 else parts[0]
    if layer == "ui":
        return "any"
    if layer in ("qtgui", "cli", "web"):
        return "no-widgets"
    return "none"


def project_layer(relative):
    """The layer a production file sits in, or None for tests, bench, fuzz."""
    return relative.parts[0] if relative.parts[0] in ALLOWED else None


def widgets_headers(folder):
    if folder is None:
        return set()
    path = pathlib.Path(folder)
    return {p.name for p in path.iterdir()} if path.is_dir() else set()


def problems(root, widgets):
    found = []
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if (path.suffix not in SOURCE_SUFFIXES or not path.is_file()
                or relative.parts[0].startswith("build")
                or relative.parts[0].startswith(".")):
            continue
        layer = project_layer(relative)
        rule = qt_rule(relative)
        text = path.read_text(encoding="utf-8", errors="replace")
        for line_number, (bracket, header) in (
                (text.count("\n", 0, m.start()) + 1, m.groups())
                for m in INCLUDE.finditer(text)):
            where = f"{relative}:{line_number}: includes {header}"
            top = header.split("/", 1)[0]
            if layer and bracket == '"' and top in ALLOWED and top not in ALLOWED[layer]:
                found.append(f"{where}, but {layer}/ sits below {top}/")
            if bracket == "<" and QT_HEADER.match(header):
                is_widgets = top == "QtWidgets" or header in widgets
                if rule == "none":
                    found.append(f"{where}: Qt belongs to qtgui/, ui/, cli/ and web/")
                elif rule == "no-widgets" and is_widgets:
                    found.append(f"{where}: Qt Widgets belongs to ui/")
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print("usage: check_layering.py SOURCE_ROOT [QT_WIDGETS_INCLUDE_DIR]", file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    widgets = widgets_headers(sys.argv[2] if len(sys.argv) == 3 else None)
    found = problems(root, widgets)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layering")
        return 1
    print("Layering clean.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
