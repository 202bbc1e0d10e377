// A long export runs like a long run: the window keeps answering, the
// progress dialog shows, its cancel ends the export with no file written and
// the old file kept; an export beyond the budget is "Out of memory" with the
// old file kept too.
#include "ui/explorer/export_progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "core/exceptions.h"
#include "tests/ui/ui_test_support.h"
#include "ui/explorer/explorer_view.h"

namespace {

// A view whose drawing goes on, piece by piece, until the progress dialog of
// its window has shown and been cancelled: as long as any machine needs.
class TEndlessView : public TExplorerView {
public:
    explicit TEndlessView(QWidget* window) : TExplorerView(window), window_(window) {}

    void ShowRun(std::shared_ptr<const TViewRun> /*run*/) override {}
    void DrawOn(TSurface& surface) const override { Blank(surface); }
    void ShowReplay(std::int64_t /*step*/) override {}
    std::string Readout(std::int64_t /*step*/, std::string_view /*separator*/) const override {
        return {};
    }
    void SetSeparator(std::string /*separator*/) override {}
    void DrawExported(TSurface& surface) const override {
        const QDeadlineTimer giveUp(std::chrono::minutes(1));
        std::vector<TPoint> piece(64);
        for (std::int64_t k = 0; !giveUp.hasExpired(); ++k) {
            for (std::size_t i = 0; i < piece.size(); ++i)
                piece[i] = {static_cast<std::int32_t>((k + i) % 97),
                            static_cast<std::int32_t>((k * 3 + i) % 89)};
            // The hook behind the surface looks at the events, shows the
            // dialog and throws once it is cancelled.
            surface.PolylineTo(piece, clBlue, TPolylineHint::kAnyCourse);
            auto* dialog = window_->findChild<QProgressDialog*>();
            if (dialog != nullptr && dialog->isVisible() && !cancelled) {
                dialogTitle = dialog->windowTitle();
                cancelled = true;
                dialog->findChild<QAbstractButton*>()->click();
            }
        }
        ADD_FAILURE() << "the export was never cancelled";
    }

    mutable bool cancelled = false;
    mutable QString dialogTitle;

protected:
    void DrawBase(TSurface& surface) override { Blank(surface); }
    void DrawReplay(TSurface& /*surface*/) override {}

private:
    QWidget* window_;
};

TEST(ExportProgress, LongExportShowsProgressAndItsCancelLeavesNoFile) {
    QWidget window;
    window.resize(400, 300);
    TEndlessView view(&window);
    window.show();
    // The window answers while the export draws: its timer keeps firing.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("kept.svg"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    for (const TPictureFormat format :
         {TPictureFormat::kPng, TPictureFormat::kSvg, TPictureFormat::kPdf}) {
        SCOPED_TRACE(PictureExtension(format));
        view.cancelled = false;
        ticks = 0;
        const QString fresh = folder.filePath(QStringLiteral("fresh.") +
                                              QString::fromLatin1(PictureExtension(format)));
        SaveViewPictureWithProgress(&window, view, {format, 300, 200}, fresh);
        EXPECT_TRUE(view.cancelled);
        EXPECT_EQ(view.dialogTitle, QStringLiteral("Vitrell: экспорт рисунка"));
        EXPECT_GT(ticks, 0);
        EXPECT_FALSE(QFile::exists(fresh));
        view.cancelled = false;
        SaveViewPictureWithProgress(&window, view, {format, 300, 200}, kept);
        EXPECT_TRUE(view.cancelled);
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("old"));
        // The dialog is gone, and nothing is left in the folder but the old file.
        EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.svg"});
    }
}

TEST(ExportProgress, ExportBeyondTheBudgetIsOutOfMemoryAndKeepsTheOldFile) {
    QWidget window;
    TEndlessView view(&window);
    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("kept.png"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // 256 MB of raster at 8000 x 8000 in 64 MB: refused before it is made,
    // so the drawing never starts.
    const TFitsInMemory small = [](std::uint64_t bytes) { return bytes <= (64U << 20); };
    EXPECT_THROW(
        SaveViewPictureWithProgress(&window, view, {TPictureFormat::kPng, 8000, 8000}, kept, small),
        EOutOfMemory);
    EXPECT_FALSE(view.cancelled);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

}  // namespace
