// The plot's right-click menu: copy as the left click does, and save as PNG
// through Qt's file dialog, the file being the clipboard's picture; a file
// that cannot be written shows the box and changes nothing else.
#include <functional>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

#include "core/exceptions.h"
#include "tests/ui/ui_test_support.h"
#include "ui/plots/plot_image.h"
#include "ui/plots/plot_save.h"

namespace {

// What the save asks of the file dialog once it opens.
using TDialogAnswer = std::function<void(QFileDialog&)>;

// Types a whole path into the dialog's name field, as a user would.
// (selectFile leaves the field alone while it has the focus.)
void TypeFileName(QFileDialog& dialog, const QString& path) {
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(path);
}

class PlotMenu : public ::testing::Test {
protected:
    void SetUp() override {
        window = ShowWindow();
        ASSERT_TRUE(folder.isValid());
    }

    // Asks for the plot's context menu, as a right click does, and gives the
    // menu that opens. (Offscreen, a simulated right click makes no context
    // menu request; the end-to-end test right-clicks for real.)
    static QMenu* OpenMenu(TPlotImage* image) {
        const QPoint at(40, 30);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, image->mapToGlobal(at));
        QApplication::sendEvent(image, &request);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static QAction* Entry(QMenu* menu, int index) { return menu->actions().value(index); }

    // Chooses "save" in the plot's menu; answer acts on the dialog, which the
    // save opens modally, and must close it.
    void Save(TPlotImage* image, const TDialogAnswer& answer) {
        QMenu* menu = OpenMenu(image);
        ASSERT_NE(menu, nullptr);
        bool answered = false;
        auto* poll = new QTimer(menu);
        QObject::connect(poll, &QTimer::timeout, [&answered, answer, poll] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                poll->stop();
                answered = true;
                answer(*dialog);
            }
        });
        poll->start(10);
        Entry(menu, 1)->trigger();
        RunPostedWork();
        EXPECT_TRUE(answered);
    }

    // Everything a failed save must leave as it was.
    struct TState {
        QStringList listing;
        QImage plots[3];
        QImage clipboard;
        bool operator==(const TState&) const = default;
    };
    TState State() const {
        return {ListingLines(*window->mmemo),
                {window->iimg->Picture(), window->iimg2->Picture(), window->iimg3->Picture()},
                QGuiApplication::clipboard()->image()};
    }

    std::unique_ptr<TfMain> window;
    TErrorRecorder errors;
    QTemporaryDir folder;
};

TEST_F(PlotMenu, OffersCopySaveAndExploreTheSaveOnceThereIsAPicture) {
    for (bool afterRun : {false, true}) {
        SCOPED_TRACE(afterRun ? "after a run" : "before the first run");
        if (afterRun) {
            ClickButton(window->bOk);
        }
        for (TPlotImage* image : {window->iimg, window->iimg2, window->iimg3}) {
            SCOPED_TRACE(image->objectName().toStdString());
            QMenu* menu = OpenMenu(image);
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->actions().size(), 3);
            EXPECT_EQ(Entry(menu, 0)->text(), QStringLiteral("&Копировать"));
            EXPECT_EQ(Entry(menu, 1)->text(), QStringLiteral("&Сохранить как PNG…"));
            EXPECT_TRUE(Entry(menu, 0)->isEnabled());
            EXPECT_EQ(Entry(menu, 1)->isEnabled(), afterRun);
            EXPECT_EQ(Entry(menu, 2)->text(), QStringLiteral("&Исследовать…"));
            EXPECT_TRUE(Entry(menu, 2)->isEnabled());
            menu->close();
        }
    }
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(PlotMenu, CopyDoesWhatTheLeftClickDoes) {
    // Before a run it empties the clipboard; after one it puts the picture there.
    QGuiApplication::clipboard()->setText(QStringLiteral("left by someone else"));
    QMenu* menu = OpenMenu(window->iimg2);
    ASSERT_NE(menu, nullptr);
    Entry(menu, 0)->trigger();
    RunPostedWork();
    const QMimeData* emptied = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(emptied == nullptr || emptied->formats().isEmpty());
    ClickButton(window->bOk);
    menu = OpenMenu(window->iimg2);
    ASSERT_NE(menu, nullptr);
    Entry(menu, 0)->trigger();
    RunPostedWork();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              window->iimg2->Picture());
    EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
}

TEST_F(PlotMenu, SaveWritesTheClipboardsPictureAsPng) {
    ClickButton(window->bOk);
    struct {
        TPlotImage* image;
        const char* defaultName;
    } const plots[] = {{window->iimg, "vitrell-x1-x2-x3-t.png"},
                       {window->iimg2, "vitrell-x1-x2.png"},
                       {window->iimg3, "vitrell-x3-x2.png"}};
    for (const auto& plot : plots) {
        SCOPED_TRACE(plot.defaultName);
        QString offered;
        // Typed without ".png": the dialog adds it.
        const QString typed = folder.filePath(plot.image->objectName());
        Save(plot.image, [&](QFileDialog& dialog) {
            offered = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            TypeFileName(dialog, typed);
            static_cast<QDialog&>(dialog).accept();
        });
        EXPECT_EQ(offered, QString::fromLatin1(plot.defaultName));
        QFile saved(typed + QStringLiteral(".png"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QTest::mouseClick(plot.image, Qt::LeftButton);
        const QImage copied = QGuiApplication::clipboard()->image();
        // The bytes the clipboard hands out as image/png are Qt's PNG writer's.
        QByteArray clipboardPng;
        QBuffer buffer(&clipboardPng);
        buffer.open(QIODevice::WriteOnly);
        copied.save(&buffer, "PNG");
        EXPECT_EQ(bytes, clipboardPng);
        const QImage loaded = QImage::fromData(bytes, "PNG");
        EXPECT_EQ(loaded.size(), plot.image->size());
        EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32), plot.image->Picture());
    }
    EXPECT_TRUE(errors.texts.isEmpty());
    // The next save starts where the last one went.
    QString offeredFolder;
    Save(window->iimg, [&](QFileDialog& dialog) {
        offeredFolder = QFileInfo(dialog.selectedFiles().value(0)).absolutePath();
        dialog.reject();
    });
    EXPECT_EQ(offeredFolder, QFileInfo(folder.path()).absoluteFilePath());
}

TEST_F(PlotMenu, CancelledSaveWritesNothingAndSaysNothing) {
    ClickButton(window->bOk);
    const TState before = State();
    Save(window->iimg2, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(State() == before);
    EXPECT_TRUE(errors.texts.isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(PlotMenu, AFileThatCannotBeWrittenShowsTheReasonAndChangesNothingElse) {
    ClickButton(window->bOk);
    QTest::mouseClick(window->iimg, Qt::LeftButton);
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("kept");
    plain.close();
    const TState before = State();
    // Root may write anywhere a permission allows; these fail for root too.
    const QString target = folder.filePath(QStringLiteral("plain/plot.png"));
    Save(window->iimg2, [&](QFileDialog& dialog) {
        TypeFileName(dialog, target);
        static_cast<QDialog&>(dialog).accept();
    });
    ASSERT_EQ(errors.texts.size(), 1);
    const QString prefix = QStringLiteral("Cannot save the picture to %1: ").arg(target);
    EXPECT_TRUE(errors.texts[0].startsWith(prefix)) << errors.texts[0].toStdString();
    // The system's reason follows, and the box ends it with a full stop.
    EXPECT_GT(errors.texts[0].size(), prefix.size() + 1);
    EXPECT_TRUE(errors.texts[0].endsWith(u'.'));
    EXPECT_TRUE(State() == before);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), QByteArray("kept"));
    // The next save does not start in the place that failed.
    QString offeredFolder;
    Save(window->iimg2, [&](QFileDialog& dialog) {
        offeredFolder = QFileInfo(dialog.selectedFiles().value(0)).absolutePath();
        dialog.reject();
    });
    EXPECT_NE(offeredFolder, QFileInfo(target).absolutePath());
}

// Paths the write itself refuses, by what is in the way.
struct TUnwritableCase {
    const char* name;
    const char* relative;
};

const TUnwritableCase kUnwritable[] = {
    {"name_inside_a_file", "plain/plot.png"},
    {"folder_that_does_not_exist", "missing/plot.png"},
    {"name_of_a_folder", "folder"},
};

TEST_F(PlotMenu, UnwritablePathsFailWithThePathInTheMessage) {
    ClickButton(window->bOk);
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    for (const TUnwritableCase& row : kUnwritable) {
        SCOPED_TRACE(row.name);
        const QString path = folder.filePath(QString::fromLatin1(row.relative));
        try {
            SavePlotPng(*window->iimg3, path);
            ADD_FAILURE() << "no failure";
        } catch (const EPlotExportError& e) {
            EXPECT_EQ(QString::fromStdString(e.Message())
                          .startsWith(QStringLiteral("Cannot save the picture to %1: ").arg(path)),
                      true)
                << e.Message();
        }
        EXPECT_TRUE(QFileInfo(path).isDir() == (std::string_view(row.name) == "name_of_a_folder"));
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList({QStringLiteral("folder"), QStringLiteral("plain")}));
}

}  // namespace
