// The export of a view: the picture written at the chosen size and format,
// the dialog's refusal of a size beyond 8000 x 8000, and a file that cannot
// be written reported without a broken file left behind.
#include "ui/explorer/view_export.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>

#include "core/exceptions.h"
#include "present/explorer/plot_row_source.h"
#include "present/raster/raster_surface.h"
#include "tests/ui/ui_test_support.h"
#include "ui/explorer/view2d_widget.h"
#include "ui/explorer/view3d_widget.h"

namespace {

// Builds a helix: X1 and X2 go round a circle of radius 10 while X3 climbs. The angle a runs from
// 0 to 200 * 0.05 = 10 radians, a little over one and a half turns, and also serves as each
// sample's second value.
std::shared_ptr<const TViewRun> SmallRun() {
    auto run = std::make_shared<TViewRun>();
    for (int k = 0; k <= 200; ++k) {
        const double a = k * 0.05;
        run->X1.push_back({std::cos(a) * 10, a});
        run->X2.push_back({std::sin(a) * 10, a});
        run->X3.push_back({a, a});
    }
    // The index of the last sample, not the count: the loop includes both ends, so each vector
    // holds 201.
    run->lastStep = 200;
    run->r = 28;
    run->b = 3;
    return run;
}

TEST(ViewExport, WritesEachFormatAtTheChosenSize) {
    TView3dWidget view;
    view.resize(300, 200);
    view.ShowRun(SmallRun());
    QTemporaryDir folder;
    struct TFormatCase {
        const char* name;
        TPictureFormat format;
        QByteArray start;
    };
    // Each format is known by its first bytes. The hex escape in the PNG entry ends at P, which is
    // no hex digit, so it gives the one byte 0x89 followed by the letters.
    for (const TFormatCase& c : {TFormatCase{"png", TPictureFormat::kPng, "\x89PNG"},
                                 TFormatCase{"svg", TPictureFormat::kSvg, "<?xml"},
                                 TFormatCase{"pdf", TPictureFormat::kPdf, "%PDF"}}) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("view.") + c.name);
        // 640 x 480 differs from the widget's 300 x 200, so a picture written at the widget's own
        // size would fail the size check after the loop.
        SaveViewPicture(view, {c.format, 640, 480}, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.start));
    }
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("view.png"))).size(), QSize(640, 480));
}

TEST(ViewExport, AFileThatCannotBeWrittenIsReportedAndLeavesTheOldOne) {
    TView3dWidget view;
    view.resize(300, 200);
    view.ShowRun(SmallRun());
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("no/such/folder/view.svg"));
    // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
    // name the path, while whatever follows the path is left free.
    try {
        SaveViewPicture(view, {TPictureFormat::kSvg, 100, 100}, missing);
        ADD_FAILURE() << "no failure";
    } catch (const EPlotExportError& e) {
        EXPECT_TRUE(QString::fromStdString(e.Message())
                        .startsWith(QStringLiteral("Cannot save the picture to ") + missing))
            << e.Message();
    }
    // Too large a size, past the dialog: refused before the file is touched.
    const QString kept = folder.filePath(QStringLiteral("kept.png"));
    {
        // The inner scope closes the file, so "old" is on the disk before the export is tried on
        // the same path.
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // One pixel over the limit of 8000 in width alone; the height of 100 is well within it.
    EXPECT_THROW(SaveViewPicture(view, {TPictureFormat::kPng, 8001, 100}, kept), EPlotExportError);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

TEST(ViewExport, DialogStartsAtTheViewsSizeAndRefusesTooLarge) {
    TErrorRecorder errors;
    TViewExportDialog dialog(nullptr, 1234, 567);
    EXPECT_EQ(dialog.ewidth->value(), 1234);
    EXPECT_EQ(dialog.eheight->value(), 567);
    // The spin box has to take 9000 as it is: a range ending at 8000 would clamp the value, and
    // the refusal expected below, which quotes 9000×567, would never come.
    dialog.ewidth->setValue(9000);
    dialog.accept();
    // Rejected is also the result a QDialog has before it is finished, so this shows that accept()
    // did not go through.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);  // still open
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_EQ(errors.texts[0],
              QStringLiteral("Размер рисунка 9000×567 больше допустимого: не больше 8000×8000 "
                             "точек."));
    // Brings back the size given to the constructor, which is within the limit, so the next
    // accept() can succeed.
    dialog.bviewsize->click();
    EXPECT_EQ(dialog.ewidth->value(), 1234);
    dialog.cformat->setCurrentIndex(2);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Choice().format, TPictureFormat::kPdf);
    // Still the one message from the refusal: the second accept() added none.
    EXPECT_EQ(errors.texts.size(), 1);
}

// The replay's point and its pale tail are the view's moving overlay, not
// the view: a picture exported mid-replay showed them.
TEST(ViewExport, ExportShowedTheReplaysPointAndTrail) {
    struct TViewCase {
        const char* name;
        std::unique_ptr<TExplorerView> view;
    };
    // A plain array, since the unique_ptr members could not be copied out of an initializer list.
    TViewCase cases[] = {
        {"view3d", std::make_unique<TView3dWidget>()},
        {"phase_plot",
         std::make_unique<TView2dWidget>(std::make_unique<TPlotRowSource>(kPlotRows[1]))},
        {"time_plot",
         std::make_unique<TView2dWidget>(std::make_unique<TPlotRowSource>(kPlotRows[0]))},
    };
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("view.png"));
    // Every call overwrites the same file, but the QImage is loaded before returning, so an
    // earlier result stays valid for comparison.
    const auto exported = [&](const TExplorerView& view) {
        SaveViewPicture(view, {TPictureFormat::kPng, 320, 240}, path);
        return QImage(path);
    };
    const auto shown = [](const TExplorerView& view) {
        TRasterSurface surface(320, 240);
        view.DrawOn(surface);
        return surface.Pixels();
    };
    for (TViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.view->resize(300, 200);
        c.view->ShowRun(SmallRun());
        // Both baselines are taken before ShowReplay, while no replay point is set.
        const QImage plain = exported(*c.view);
        const std::vector<TColor> plainShown = shown(*c.view);
        c.view->ShowReplay(120);
        // Without this check the next one would prove nothing: if step 120 drew no mark at all,
        // the two exports would match anyway.
        ASSERT_NE(shown(*c.view), plainShown) << "the replay is on the view";
        EXPECT_TRUE(exported(*c.view) == plain) << "the replay in the export";
    }
}

// A caption with a mnemonic shows its letter underlined only with a buddy;
// without one the "&" is drawn as it is.
TEST(ViewExport, SizeCaptionShowedALiteralAmpersand) {
    TViewExportDialog dialog(nullptr, 300, 200);
    dialog.show();
    // Focus is only reported within the active window, so focusWidget() below depends on the
    // dialog being active first.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    int captions = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().contains(u'&'))
            continue;
        SCOPED_TRACE(label->text().toStdString());
        ++captions;
        ASSERT_NE(label->buddy(), nullptr);
        // Its Alt key takes the focus to the field it names. The letter is
        // Cyrillic: QTest's own key clicks take ASCII alone.
        const QKeyCombination mnemonic = QKeySequence::mnemonic(label->text())[0];
        // The character after the "&" in lower case, as typing it without Shift would give: "ш"
        // for "&Ширина и высота:".
        const QString letter = label->text().mid(label->text().indexOf(u'&') + 1, 1).toLower();
        // Focus goes back to a button before each caption, so a field that already had it cannot
        // pass for one reached by the mnemonic.
        dialog.bviewsize->setFocus();
        for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, dialog.bviewsize, mnemonic.key(), letter, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), label->buddy());
    }
    // Keeps the loop from passing without having checked anything, and makes a caption added or
    // lost show up here.
    EXPECT_EQ(captions, 2);
    auto* size = dialog.findChild<QLabel*>(QStringLiteral("lsize"));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->text(), QStringLiteral("&Ширина и высота:"));
    EXPECT_EQ(size->buddy(), dialog.ewidth);
}

}  // namespace
