// The pictures at any size: the formats and sizes taken, the refusal of a
// size too large, the merging that keeps a vector file small, and the SVG and
// PDF rendered by tools of their own (rsvg-convert, pdftoppm) against the
// PNG, where the curve is.
#include "qtgui/picture_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include "core/exceptions.h"
#include "present/explorer/view3d.h"
#include "qtgui/painter_surface.h"
#include "qtgui/window_fonts.h"

namespace {

TEST(PictureExport, FormatsAndSizesTaken) {
    struct TNameCase {
        const char* name;
        const char* text;
        bool known;
    };
    for (const TNameCase& c :
         {TNameCase{"png", "png", true}, TNameCase{"svg", "svg", true},
          TNameCase{"pdf", "pdf", true}, TNameCase{"upper_case_is_not_a_name", "PNG", false},
          TNameCase{"other_format", "jpg", false}, TNameCase{"empty", "", false}}) {
        SCOPED_TRACE(c.name);
        const std::optional<TPictureFormat> format = PictureFormatNamed(c.text);
        ASSERT_EQ(format.has_value(), c.known);
        // A name not known gives an empty optional; a known one must come back unchanged as the
        // extension.
        if (format) {
            EXPECT_STREQ(PictureExtension(*format), c.text);
        }
    }
    EXPECT_TRUE(PictureSizeFits(1, 1));
    EXPECT_TRUE(PictureSizeFits(8000, 8000));
    // Each side is held to the limit by itself: 8001 x 10 has few pixels and is still refused.
    EXPECT_FALSE(PictureSizeFits(8001, 10));
    EXPECT_FALSE(PictureSizeFits(10, 8001));
    EXPECT_FALSE(PictureSizeFits(0, 10));
}

TEST(PictureExport, SizeBeyondTheLargestRefusedBeforeAnyByte) {
    for (const TPictureFormat format :
         {TPictureFormat::kPng, TPictureFormat::kSvg, TPictureFormat::kPdf}) {
        SCOPED_TRACE(PictureExtension(format));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Stays false only if the refusal comes before the drawing callback is called; the
        // buffer's size shows the same for the output.
        bool drawn = false;
        try {
            WritePicture(
                format, 8001, 600, [&](TSurface&) { drawn = true; }, buffer);
            ADD_FAILURE() << "no failure";
        } catch (const EPlotExportError& e) {
            EXPECT_EQ(e.Message(), "The picture's size 8001x600 is beyond 8000x8000 pixels");
        }
        EXPECT_FALSE(drawn);
        EXPECT_EQ(buffer.size(), 0);
    }
}

// A curve against time of 10^5 points over 2000 columns, 50 to a column, as
// an SVG: a column's run keeps at most its first point, its extremes and its
// last. The points are counted in the file itself.
TEST(PictureExport, VectorPolylineMergedOnDevicePixels) {
    // The integer division puts samples 0 to 49 on column 0 and the last fifty on column 1999. The
    // product of sine and cosine stays within 1, so y keeps to 150 to 1350, inside the height of
    // 1500.
    std::vector<TPoint> points;
    for (std::int32_t i = 0; i < 100000; ++i) {
        points.push_back({i / 50, 750 + static_cast<std::int32_t>(600 * std::sin(i * 0.013) *
                                                                  std::cos(i * 0.0007))});
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WritePicture(
        TPictureFormat::kSvg, 2000, 1500,
        [&](TSurface& surface) {
            surface.MoveTo(points[0].x, points[0].y);
            surface.PolylineTo(points, clBlue, TPolylineHint::kColumnRuns);
        },
        buffer);
    const QString svg = QString::fromUtf8(buffer.data());
    qsizetype pairs = 0;
    // Captures each polyline's point list, where a pair is written as "x,y", so that counting
    // commas counts points.
    const QRegularExpression polyline(QStringLiteral("<polyline[^>]* points=\"([^\"]*)\""));
    for (auto it = polyline.globalMatch(svg); it.hasNext();)
        pairs += it.next().captured(1).count(QLatin1Char(','));
    EXPECT_GT(pairs, 2000);
    // Four points for each of the 2000 columns: at most 8000 of the 100000 handed over.
    EXPECT_LE(pairs, 4 * 2000);
}

// The 3D view of a short Lorenz curve.
struct TLorenzView {
    std::vector<TSample> X1, X2, X3;
    TView3dScene scene;
    TLorenzView() {
        double x = 0.1, y = 0.1, z = 0.1;
        const double h = 0.007;
        for (int k = 0; k <= 1500; ++k) {
            // Samples 0 to 1500 make 1501 entries, the last at t = 10.5. All are in place before
            // SceneOf is given the data pointers, since a later push_back could move the storage.
            X1.push_back({x, k * h});
            X2.push_back({y, k * h});
            X3.push_back({z, k * h});
            // All three slopes are taken from the old x, y and z before any of them moves; the 28
            // and 3 here are the values handed to SceneOf below.
            const double dx = 10.0 * (y - x), dy = 28.0 * x - y - x * z, dz = x * y - 3.0 * z;
            x += h * dx;
            y += h * dy;
            z += h * dz;
        }
        scene = SceneOf({X1.data(), X2.data(), X3.data(), 1500, h}, 28.0, 3.0);
    }
    void Draw(TSurface& surface) const { DrawView3d(scene, {{40, 25, true}, false}, surface); }
};

// Writes the view to a file and returns it as pixels: a PNG is loaded directly, an SVG or PDF goes
// through its tool into a second PNG first. A failed step is recorded but does not stop the
// function; an image that could not be loaded comes back null, and the caller's size check ends
// the test there.
QImage Written(TPictureFormat format, std::int32_t w, std::int32_t h, const TLorenzView& view,
               const QString& folder) {
    const QString path = folder + QStringLiteral("/view.") + PictureExtension(format);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    WritePicture(
        format, w, h, [&](TSurface& s) { view.Draw(s); }, file);
    // Closed first, so that all the bytes are on disk when the path is read again below.
    file.close();
    const QString out = folder + QStringLiteral("/rendered-") + PictureExtension(format);
    switch (format) {
        case TPictureFormat::kPng:
            return QImage(path).convertToFormat(QImage::Format_RGB32);
        case TPictureFormat::kSvg:
            // The white background fills what the SVG leaves transparent, so it compares with the
            // PNG's white.
            EXPECT_EQ(QProcess::execute(
                          QStringLiteral("rsvg-convert"),
                          {QStringLiteral("-w"), QString::number(w), QStringLiteral("-h"),
                           QString::number(h), QStringLiteral("-b"), QStringLiteral("white"),
                           QStringLiteral("-o"), out + QStringLiteral(".png"), path}),
                      0);
            break;
        case TPictureFormat::kPdf:
            // At 72 dots per inch one PDF point becomes one pixel. The tool adds ".png" to the
            // name itself, and -singlefile keeps a page number out of it, so out is passed bare.
            EXPECT_EQ(QProcess::execute(
                          QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), path, out}),
                      0);
            break;
    }
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Blue, at any strength an antialiased line gives it.
bool Bluish(QRgb c) {
    // White gives 0 and pure blue 255; a line covering half a pixel of white, about (128, 128,
    // 255), gives 127 and still counts.
    return qBlue(c) - std::max(qRed(c), qGreen(c)) > 30;
}
bool NearBluish(const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int u = x + dx, v = y + dy;
            // Neighbours beyond the border are passed over, as pixel() needs a position inside the
            // image.
            if (u >= 0 && v >= 0 && u < image.width() && v < image.height() &&
                Bluish(image.pixel(u, v)))
                return true;
        }
    }
    return false;
}

TEST(PictureExport, VectorsRenderedByOtherToolsAgreeWithThePng) {
    for (const char* tool : {"rsvg-convert", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh)";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // With the variable set to anything not empty, the folder and its pictures stay after the test
    // for a look by eye.
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("VITRELL_KEEP_PICTURES"));
    const TLorenzView view;
    constexpr int kW = 400, kH = 300;
    const QImage png = Written(TPictureFormat::kPng, kW, kH, view, folder.path());
    ASSERT_EQ(png.size(), QSize(kW, kH));
    for (const TPictureFormat format : {TPictureFormat::kSvg, TPictureFormat::kPdf}) {
        SCOPED_TRACE(PictureExtension(format));
        const QImage rendered = Written(format, kW, kH, view, folder.path());
        ASSERT_EQ(rendered.size(), QSize(kW, kH));
        // Every pixel of the curve in the PNG is blue in the rendering within
        // a pixel, and every clearly blue pixel there lies on the curve.
        int curve = 0, missed = 0, strays = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Only pure blue counts as the curve here, while its match in the rendering may be
                // any bluish pixel of the 3 x 3 around it.
                if (png.pixel(x, y) == qRgb(0, 0, 255)) {
                    ++curve;
                    missed += NearBluish(rendered, x, y) ? 0 : 1;
                }
                const QRgb c = rendered.pixel(x, y);
                // Stricter than Bluish, so the faint edges of an antialiased line are not held
                // against it: a half-covered pixel with red at 128 is not looked at.
                if (qBlue(c) > 200 && qRed(c) < 100 && qGreen(c) < 100)
                    strays += NearBluish(png, x, y) ? 0 : 1;
            }
        }
        // Without enough curve pixels in the PNG, a blank picture would pass the check for missed
        // ones.
        EXPECT_GT(curve, 1000);
        EXPECT_EQ(missed, 0);
        EXPECT_EQ(strays, 0);
    }
}

}  // namespace
