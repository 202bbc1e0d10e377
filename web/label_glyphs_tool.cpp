// Prints the plots' labels as the window draws them (its font, its text
// colour, Qt's offscreen platform) as C++ tables, for the page's surface to
// put the same pixels without a font engine of its own.
#include <cstdio>
#include <set>
#include <string>

#include <QByteArray>
#include <QGuiApplication>
#include <QPalette>

#include "present/plots/plot_rows.h"
#include "qtgui/qt_surface.h"
#include "qtgui/window_fonts.h"

namespace {

class TLabelProbe : public TQtSurface {
public:
    using TQtSurface::MeasureText;
    using TQtSurface::TQtSurface;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    std::set<std::string> labels;
    for (const TPlotRow& row : kPlotRows) {
        labels.insert(row.hLabel);
        labels.insert(row.vLabel);
    }
    std::printf("// Made by vitrell-web-glyphs: the plots' labels in the window's font.\n");
    for (const std::string& label : labels) {
        const TLabelProbe measure(1, 1, WindowFont(), text);
        const auto box = measure.MeasureText(label);
        TLabelProbe surface(box.width, box.height, WindowFont(), text);
        surface.TextOut(0, 0, label);
        std::printf("{\"%s\", %d, %d, {", label.c_str(), box.width, box.height);
        for (const TColor pixel : surface.Pixels())
            std::printf("0x%06X,", static_cast<unsigned>(pixel));
        std::printf("}},\n");
    }
    return 0;
}
