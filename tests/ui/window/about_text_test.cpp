// The About text: five lines that replace whatever the listing held.
#include <gtest/gtest.h>

#include "present/listing/about_text.h"
#include "tests/ui/ui_test_support.h"
#include "ui/plots/plot_image.h"

namespace {

// Holds both tests to one table of expected lines. The first writes the text into a recording
// listing, the second through the window's button, and each does it twice, so a writer that
// appended would leave ten lines and fail.
const std::vector<std::string> kAboutLines = {
    " Название: программа для изучения Vitrell",
    " Операционная система: Linux",
    " ",
    " Версия: 1.1.0.0",
    " Сайт: https://vitrell.example.org/",
};

TEST(AboutText, ReplacesTheListingWithFiveLines) {
    TRecordingListing listing;
    listing.Append("X1.x [ 1500 ]= 4,96650248938901");
    WriteAboutText(listing);
    EXPECT_EQ(listing.lines, kAboutLines);
    WriteAboutText(listing);
    EXPECT_EQ(listing.lines, kAboutLines);
}

TEST(AboutText, TheButtonWritesItIntoTheWindowAndTouchesNoPlot) {
    TErrorRecorder errors;
    auto window = ShowWindow();
    ClickButton(window->bOk);
    // Copied after a calculation, so the comparison further down is with the picture that run left
    // and not with a new window's plot.
    const QImage plot = window->iimg2->Picture();
    window->bhelp->click();
    window->bhelp->click();
    QStringList expected;
    for (const std::string& line : kAboutLines) {
        expected.append(QString::fromStdString(line));
    }
    EXPECT_EQ(ListingLines(*window->mmemo), expected);
    EXPECT_EQ(window->iimg2->Picture(), plot);
    EXPECT_TRUE(errors.texts.isEmpty());
    // No help window or box opened.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), window.get());
}

}  // namespace
