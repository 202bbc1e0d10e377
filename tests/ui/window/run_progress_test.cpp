// Long runs in the window: the progress dialog shows only for them, its
// cancel ends the run as a failure with its box and keeps the listing's
// lines, no input reaches the controls meanwhile, closing the window ends the
// run without a box; and the plot labels drawn off the window's thread come
// out as on it.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include "qtgui/qt_surface.h"
#include "qtgui/window_fonts.h"
#include "tests/ui/ui_test_support.h"

namespace {

const QString kCancelled = QStringLiteral("Расчёт прерван пользователем.");

// The run's dialog while it shows, or null.
QProgressDialog* ShownProgress() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QProgressDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// A run's look at the events held this long by the test: more than the
// run's time between two looks, so that its next look comes with its next
// report (4096 steps) and the run's clock, not its work, reaches the dialog's
// time and the looks a test counts. A run need only last to its first look
// (50 ms), as 2 * 10^7 plain steps (960 MB of arrays to fill) and 10^6
// detailed ones (5 million lines to format) do on any machine.
constexpr auto kHeldLook = std::chrono::milliseconds(30);

enum class TLooks { kHeld, kFree };

// Clicks bOk and, from inside the run, calls act once the dialog shows;
// returns whether it showed. Held, each look before the dialog waits a
// while, so that the dialog shows however fast the machine makes the steps.
bool RunWhileDialog(TfMain& window, const std::function<void(QProgressDialog&)>& act,
                    TLooks looks = TLooks::kHeld) {
    bool shown = false;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QProgressDialog* dialog = ShownProgress();
        if (dialog == nullptr && looks == TLooks::kHeld)
            std::this_thread::sleep_for(kHeldLook);
        if (dialog != nullptr && !shown) {
            shown = true;
            act(*dialog);
        }
    });
    look.start();
    ClickButton(window.bOk);
    look.stop();
    return shown;
}

void Cancel(QProgressDialog& dialog) {
    QPushButton* button = dialog.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Прервать"));
    button->click();
}

class RunProgress : public ::testing::Test {
protected:
    void SetUp() override { window = ShowWindow(); }
    void Start(const char* steps, bool detailed) {
        window->ei->setText(QString::fromLatin1(steps));
        window->cdat->setChecked(detailed);
    }
    // The default run after: the window is ready for the next one.
    void ExpectDefaultRunWorks() {
        Start("1500", false);
        ClickButton(window->bOk);
        EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
        EXPECT_EQ(ShownProgress(), nullptr);
    }

    TErrorRecorder box;
    std::unique_ptr<TfMain> window;
};

TEST_F(RunProgress, ShortRunsShowNoDialog) {
    for (const auto& [steps, detailed] :
         {std::pair{"1500", false}, std::pair{"1500", true}, std::pair{"20000", false}}) {
        Start(steps, detailed);
        EXPECT_FALSE(RunWhileDialog(
            *window, [](QProgressDialog&) {}, TLooks::kFree))
            << steps;
        EXPECT_TRUE(box.texts.isEmpty());
    }
}

// 2 * 10^7 steps, cancelled as soon as the dialog shows.
TEST_F(RunProgress, CancelEndsAPlainRunWithItsBox) {
    Start("20000000", false);
    ASSERT_TRUE(RunWhileDialog(*window, Cancel));
    EXPECT_EQ(box.texts, QStringList{kCancelled});
    EXPECT_TRUE(ListingLines(*window->mmemo).isEmpty());
    EXPECT_EQ(ShownProgress(), nullptr);
    ExpectDefaultRunWorks();
}

// Esc on the dialog, or on the window where the keyboard stayed there.
TEST_F(RunProgress, EscCancels) {
    for (const bool onDialog : {true, false}) {
        Start("20000000", false);
        box.texts.clear();
        ASSERT_TRUE(RunWhileDialog(*window, [&](QProgressDialog& dialog) {
            if (onDialog) {
                dialog.activateWindow();
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else {
                QTest::keyClick(window->ei, Qt::Key_Escape);
            }
        }));
        EXPECT_EQ(box.texts, QStringList{kCancelled}) << "on the dialog " << onDialog;
    }
}

TEST_F(RunProgress, CancelKeepsTheLinesOfADetailedRun) {
    Start("1000000", true);
    ASSERT_TRUE(RunWhileDialog(*window, Cancel));
    EXPECT_EQ(box.texts, QStringList{kCancelled});
    // The opening block, then the five lines of every step made.
    const QStringList lines = ListingLines(*window->mmemo);
    ASSERT_GT(lines.size(), 8);
    ASSERT_EQ(lines.size() % 5, 3);
    EXPECT_EQ(lines[0], QStringLiteral("X1.x [ 0 ]= 0,1"));
    const qsizetype steps = (lines.size() - 3) / 5;
    EXPECT_LT(steps, 1000000);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("X.t [ %1 ]= ").arg(steps)))
        << lines[lines.size() - 2].toStdString();
    EXPECT_EQ(lines.back(), QStringLiteral(" "));
    ExpectDefaultRunWorks();
}

// Keys and clicks sent to the controls while the dialog shows
// change nothing; a click on bOk from elsewhere starts no second run.
TEST_F(RunProgress, NoInputReachesTheControlsDuringTheRun) {
    Start("20000000", false);
    int runs = 0;
    ASSERT_TRUE(RunWhileDialog(*window, [&](QProgressDialog& dialog) {
        QTest::keyClicks(window->ei, QStringLiteral("9"));
        QTest::mouseClick(window->cdat, Qt::LeftButton);
        QTest::keyClick(window->ea1, Qt::Key_Return);
        ClickButton(window->bOk);
        runs = static_cast<int>(box.texts.size());
        Cancel(dialog);
    }));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(window->ei->text(), QStringLiteral("20000000"));
    EXPECT_FALSE(window->cdat->isChecked());
    EXPECT_EQ(box.texts, QStringList{kCancelled});
}

// Runs bOk and, at the run's first look at the events while no dialog
// shows, gives the window input through type; returns whether it did and
// whether the dialog showed after all.
struct TTypedInRun {
    bool typed = false;
    bool dialog = false;
};
TTypedInRun TypeDuringRun(TfMain& window, const std::function<void()>& type) {
    TTypedInRun result;
    QTimer look;
    look.setInterval(5);
    // The timer fires only in the run's looks: the test spins no loop.
    QObject::connect(&look, &QTimer::timeout, [&] {
        result.dialog = result.dialog || ShownProgress() != nullptr;
        if (!result.typed && !result.dialog) {
            result.typed = true;
            type();
        }
    });
    look.start();
    window.bOkClick();
    look.stop();
    return result;
}

// What a run holds is handed on from the event loop.
void LetTheHeldInputAct() {
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
}

// Keys typed into an edit during a run that ends before its dialog wait for
// it, as if queued, and then act in the order typed: the digits, then Enter,
// whose run reads them. The run's length is fitted to the machine's load
// until one looks at its events and ends before the dialog.
TEST_F(RunProgress, InputGivenBeforeTheDialogActsAfterTheRunInOrder) {
    int steps = 300000;
    TTypedInRun typed;
    for (int attempt = 0; attempt < 8 && !(typed.typed && !typed.dialog); ++attempt) {
        if (attempt > 0)
            steps = typed.dialog ? steps / 2 : steps * 2;
        LetTheHeldInputAct();
        Start(std::to_string(steps).c_str(), false);
        window->ef1->setText(QStringLiteral("0,1"));
        window->ef1->setFocus();
        window->ef1->end(false);
        typed = TypeDuringRun(*window, [&] {
            QTest::keyClicks(window->ef1, QStringLiteral("23"));
            QTest::keyClick(window->ef1, Qt::Key_Return);
            // Held: nothing acts while the run goes on.
            EXPECT_EQ(window->ef1->text(), QStringLiteral("0,1"));
        });
    }
    ASSERT_TRUE(typed.typed && !typed.dialog) << "no run of the right length at " << steps;
    EXPECT_EQ(window->ef1->text(), QStringLiteral("0,1"));
    const QStringList first = ListingLines(*window->mmemo);
    LetTheHeldInputAct();
    EXPECT_EQ(window->ef1->text(), QStringLiteral("0,123"));
    // The held Enter's run read the digits typed before it: the same lines
    // as that run started by hand.
    const QStringList second = ListingLines(*window->mmemo);
    EXPECT_NE(second, first);
    ClickButton(window->bOk);
    EXPECT_EQ(second, ListingLines(*window->mmemo));
    EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join(QStringLiteral("|")).toStdString();
}

// The fault: the bar showed 32 % while the text said step 42,340,352 of
// 100,000,000, as it gave the plots its last fifth. The bar's percentage is
// the share of the steps the text counts, at every look.
TEST_F(RunProgress, TheBarShowsTheShareOfTheStepsTheTextCounts) {
    Start("20000000", false);
    int looks = 0;
    QTimer look;
    look.setInterval(30);
    QObject::connect(&look, &QTimer::timeout, [&] {
        // Every look held: the dialog and five of its looks come within a
        // few reports of the run, however fast the machine steps.
        std::this_thread::sleep_for(kHeldLook);
        QProgressDialog* dialog = ShownProgress();
        if (dialog == nullptr)
            return;
        const QProgressBar* bar = dialog->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        const QRegularExpressionMatch step =
            QRegularExpression(QStringLiteral("^Шаг (.+) из ([^\\n]+)")).match(dialog->labelText());
        ASSERT_TRUE(step.hasMatch()) << dialog->labelText().toStdString();
        const auto number = [](QString text) {
            return text.remove(QRegularExpression(QStringLiteral("[^0-9]"))).toLongLong();
        };
        const qint64 made = number(step.captured(1));
        const qint64 total = number(step.captured(2));
        EXPECT_EQ(total, 20000000);
        EXPECT_EQ(bar->text(), QStringLiteral("%1%").arg(made * 100 / total))
            << dialog->labelText().toStdString();
        if (++looks == 5)
            Cancel(*dialog);
    });
    look.start();
    ClickButton(window->bOk);
    look.stop();
    EXPECT_EQ(looks, 5);
    EXPECT_EQ(box.texts, QStringList{kCancelled});
}

TEST_F(RunProgress, ClosingTheWindowEndsTheRunWithoutABox) {
    Start("20000000", false);
    ASSERT_TRUE(RunWhileDialog(*window, [&](QProgressDialog&) { window->close(); }));
    EXPECT_TRUE(box.texts.isEmpty()) << box.texts.join(QStringLiteral("|")).toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ShownProgress(), nullptr);
}

// The time plot is drawn on a helper thread with its labels: the same
// pixels as on the window's thread.
TEST(PlotLabels, DrawnOffTheWindowThreadAsOnIt) {
    const QColor black(Qt::black);
    TQtSurface here(345, 249, WindowFont(), black);
    TQtSurface there(345, 249, WindowFont(), black);
    const auto draw = [](TSurface& surface) {
        surface.TextOut(330, 104, "T");
        surface.TextOut(37, 0, "X");
        surface.TextOut(100, 60, "X2 X3 Вычислить");
    };
    draw(here);
    std::thread helper([&] { draw(there); });
    helper.join();
    EXPECT_TRUE(here.Pixels() == there.Pixels());
    EXPECT_TRUE(std::any_of(here.Pixels().begin(), here.Pixels().end(),
                            [](TColor c) { return c != clWhite; }));
}

}  // namespace
