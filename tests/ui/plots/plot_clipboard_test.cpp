// A click on a plot: what reaches the clipboard before and after a run.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolTip>

#include "present/raster/raster_surface.h"
#include "tests/ui/ui_test_support.h"
#include "ui/plots/plot_clipboard.h"
#include "ui/plots/plot_image.h"

namespace {

// Sends mouse clicks to the three plot images of a shown window and checks what the clipboard and
// the tooltip hold afterwards. Each test gets a new window that has not run yet and a clipboard
// seeded with foreign text, so a test that needs a picture presses bOk first. Clipboard and
// tooltip belong to the whole process: what one click leaves is still there at the next, and tests
// seed or hide them again where that would blur the result.
class PlotClick : public ::testing::Test {
protected:
    void SetUp() override {
        window = ShowWindow();
        // Something another program put there, which the click must remove.
        QGuiApplication::clipboard()->setText(QStringLiteral("left by someone else"));
    }
    static void Click(TPlotImage* image) { QTest::mouseClick(image, Qt::LeftButton); }
    // The clipboard owns the returned object, and a change of contents may invalidate it, so fetch
    // it again after each click.
    static const QMimeData* Clipboard() { return QGuiApplication::clipboard()->mimeData(); }

    std::unique_ptr<TfMain> window;
    TErrorRecorder errors;
};

TEST_F(PlotClick, BeforeTheFirstRunEmptiesTheClipboard) {
    for (TPlotImage* image : {window->iimg, window->iimg2, window->iimg3}) {
        SCOPED_TRACE(image->objectName().toStdString());
        // Seeded again for each plot, since the previous click has already emptied the clipboard
        // and the next check would pass without any work done.
        QGuiApplication::clipboard()->setText(QStringLiteral("left by someone else"));
        Click(image);
        // An emptied clipboard may give no data object or one without formats; both count as
        // empty.
        EXPECT_TRUE(Clipboard() == nullptr || Clipboard()->formats().isEmpty());
        EXPECT_FALSE(image->HasPicture());
    }
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(PlotClick, AfterARunCopiesThePlotAtFullSize) {
    ClickButton(window->bOk);
    struct {
        TPlotImage* image;
        QSize size;
    } const plots[] = {
        {window->iimg, {345, 249}}, {window->iimg2, {618, 337}}, {window->iimg3, {617, 337}}};
    for (const auto& plot : plots) {
        SCOPED_TRACE(plot.image->objectName().toStdString());
        Click(plot.image);
        const QImage copied = QGuiApplication::clipboard()->image();
        ASSERT_EQ(copied.size(), plot.size);
        EXPECT_FALSE(Clipboard()->hasText());
        // Pixel for pixel the raster the run drew.
        const auto& raster = static_cast<TRasterSurface&>(plot.image->Surface());
        bool equal = true;
        for (int y = 0; y < copied.height() && equal; ++y) {
            for (int x = 0; x < copied.width() && equal; ++x) {
                const TColor c = raster.Pixel(x, y);
                // TColor keeps red in its lowest byte, the reverse of QRgb: 0x804020 gives red
                // 0x20, green 0x40, blue 0x80. qRgb sets alpha to 255, so the copy must be opaque
                // too.
                equal = copied.pixel(x, y) == qRgb(static_cast<int>(c & 0xFF),
                                                   static_cast<int>(c >> 8 & 0xFF),
                                                   static_cast<int>(c >> 16 & 0xFF));
            }
        }
        EXPECT_TRUE(equal);
        // Both sides need the same format, because QImage's comparison takes the format into
        // account.
        EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), plot.image->Picture());
    }
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(PlotClick, PlotTwoCarriesItsAxesInBlack) {
    ClickButton(window->bOk);
    Click(window->iimg2);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(618, 337));
    // The horizontal axis on row 168, the vertical one on column 309, away
    // from the labels' boxes.
    for (int x : {0, 100, 200, 400, 500, 600}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(copied.pixel(x, 168), qRgb(0, 0, 0));
    }
    // Row 336 is the last of 337, so the axis must reach the bottom edge.
    for (int y : {20, 100, 250, 336}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(copied.pixel(309, y), qRgb(0, 0, 0));
    }
    // A white corner rules out an all-black picture, which would pass the axis checks.
    EXPECT_EQ(copied.pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(PlotClick, TheCopyIsTakenAtTheClick) {
    ClickButton(window->bOk);
    Click(window->iimg3);
    const QImage first = QGuiApplication::clipboard()->image();
    window->ea2->setText(QStringLiteral("20"));
    ClickButton(window->bOk);
    // Shows that the second run changed the plot; otherwise the unchanged clipboard below would
    // prove nothing.
    EXPECT_NE(window->iimg3->Picture(), first.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QGuiApplication::clipboard()->image(), first);
}

TEST_F(PlotClick, AfterAFailedTextCopiesABlankPlot) {
    window->ef2->setText(QStringLiteral("x"));
    ClickButton(window->bOk);
    ASSERT_EQ(errors.texts.size(), 1);
    Click(window->iimg2);
    // A failed run still leaves a picture, all white and at plot two's usual size.
    QImage white(618, 337, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), white);
}

TEST_F(PlotClick, LeavesTheListingAlone) {
    ClickButton(window->bOk);
    Click(window->iimg);
    Click(window->iimg2);
    Click(window->iimg3);
    EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
}

// The fault: a click copied the plot with no sign that anything happened.
TEST_F(PlotClick, ACopySaysSoForAboutASecond) {
    ClickButton(window->bOk);
    for (TPlotImage* image : {window->iimg, window->iimg2, window->iimg3}) {
        SCOPED_TRACE(image->objectName().toStdString());
        QToolTip::hideText();
        Click(image);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Скопировано"));
    }
    // Gone by itself, without a key or a move of the pointer.
    QElapsedTimer shown;
    shown.start();
    // qWaitFor keeps the event loop running, so the tip's own timer can fire.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    EXPECT_GE(shown.elapsed(), 500);
}

TEST_F(PlotClick, NothingCopiedSaysNothing) {
    QToolTip::hideText();
    Click(window->iimg2);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(PlotClick, OnlyALeftClickCopies) {
    ClickButton(window->bOk);
    // Set after the run, when there is a picture that could replace the text.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::mouseClick(window->iimg2, Qt::RightButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

}  // namespace
