#!/usr/bin/env python3
"""The layering check on small fake trees: each row one file, whether the
check must flag it."""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layering  # noqa: E402

WIDGETS = {"QWidget", "QApplication"}

# (name, file, its text, flagged)
ROWS = [
    ("core_below_present", "core/a.cpp", '#include "present/listing/listing.h"', True),
    ("core_below_run", "core/a.h", '#include "run/run_calculation.h"', True),
    ("core_below_ui", "core/a.cpp", '#  include "ui/window/uMain.h"', True),
    ("present_below_run", "present/a.cpp", '#include "run/run_calculation.h"', True),
    ("present_below_ui", "present/a.cpp", '#include "ui/window/uMain.h"', True),
    ("present_below_qtgui", "present/a.cpp", '#include "qtgui/qt_surface.h"', True),
    ("qtgui_below_ui", "qtgui/a.cpp", '#include "ui/window/uMain.h"', True),
    ("qtgui_below_run", "qtgui/a.cpp", '#include "run/run_calculation.h"', True),
    ("cli_beside_ui", "cli/a.cpp", '#include "ui/plots/plot_image.h"', True),
    ("web_beside_cli", "web/a.cpp", '#include "cli/cli_main.h"', True),
    ("cli_on_qtgui", "cli/a.cpp", '#include "qtgui/picture_export.h"', False),
    ("web_on_present", "web/a.cpp", '#include "present/listing/trajectory_csv.h"', False),
    ("widgets_in_qtgui", "qtgui/a.cpp", "#include <QWidget>", True),
    ("gui_in_qtgui", "qtgui/a.cpp", "#include <QPainter>", False),
    ("run_below_ui", "run/a.cpp", '#include "ui/window/uMain.h"', True),
    ("run_below_cli", "run/a.cpp", '#include "cli/args.h"', True),
    ("present_on_core", "present/a.cpp", '#include "core/parse_real.h"', False),
    ("ui_on_run", "ui/a.cpp", '#include "run/run_calculation.h"', False),
    ("qt_in_core", "core/a.cpp", "#include <QString>", True),
    ("qt_module_in_present", "present/a.cpp", "#include <QtCore/QString>", True),
    ("qt_lowercase_in_run", "run/a.cpp", "#include <qglobal.h>", True),
    ("qt_in_core_tests", "tests/core/a_test.cpp", "#include <QString>", True),
    ("widgets_in_cli", "cli/a.cpp", "#include <QApplication>", True),
    ("widgets_module_in_cli", "cli/a.cpp", "#include <QtWidgets/QLabel>", True),
    ("core_qt_in_cli", "cli/a.cpp", "#include <QImage>", False),
    ("widgets_in_ui", "ui/a.cpp", "#include <QWidget>", False),
    ("widgets_in_window_tests", "tests/ui/a_test.cpp", "#include <QWidget>", False),
    ("widgets_in_bench", "bench/a_bench.cpp", "#include <QWidget>", False),
    ("standard_header_in_core", "core/a.cpp", "#include <queue>", False),
    ("build_tree_ignored", "build/core/a.cpp", '#include "ui/window/uMain.h"', False),
]


class LayeringCheck(unittest.TestCase):
    def test_rows(self):
        for name, file, text, flagged in ROWS:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                path = root / file
                path.parent.mkdir(parents=True)
                path.write_text(text + "\n")
                found = check_layering.problems(root, WIDGETS)
                self.assertEqual(bool(found), flagged, found)

    def test_names_file_and_line(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "core").mkdir()
            (root / "core" / "a.cpp").write_text('// x\n#include "core/a.h"\n#include <QString>\n')
            self.assertEqual(len(check_layering.problems(root, set())), 1)
            self.assertIn("core/a.cpp:3: includes QString",
                          check_layering.problems(root, set())[0])


if __name__ == "__main__":
    unittest.main()
