// Work that looks at the events (a run, the explorer's run made again, a
// dialog, a long copy) starts only once the handler of the input that asked
// for it has returned, and so can never delete the menu or widget that
// handler runs in. Each row gives the input as the user does and checks that
// nothing has started when the handler returns, and all has once the event
// loop goes on. A plot's menu, which deletes itself when it closes, once
// died under the explorer's run made again after 10^6 steps.
#include <functional>

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "tests/ui/ui_test_support.h"
#include "ui/explorer/explorer_link.h"
#include "ui/explorer/explorer_window.h"
#include "ui/plots/plot_image.h"

namespace {

// The plot's menu as a right click opens it.
QMenu* OpenMenu(TPlotImage* image) {
    const QPoint at(40, 30);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, image->mapToGlobal(at));
    QApplication::sendEvent(image, &request);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The entry chosen in the open menu, by keys or by the mouse.
void Choose(QMenu* menu, int entry, bool byMouse) {
    QAction* action = menu->actions().value(entry);
    ASSERT_NE(action, nullptr);
    if (byMouse) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    } else {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    }
}

// Rejects every dialog that opens, and counts them.
class TDialogCloser {
public:
    TDialogCloser() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++closed;
                dialog->reject();
            }
        });
        poll_.start(5);
    }
    int closed = 0;

private:
    QTimer poll_;
};

struct TPostedCase {
    const char* name;
    const char* steps;  // of the run made before the input
    std::function<void(TfMain&)> input;
    // Whether the work the input asked for has happened.
    std::function<bool(TfMain&, const TDialogCloser&)> done;
};

bool ExplorerOnMillionSteps(TfMain& window) {
    const TExplorerWindow* explorer = window.Explorer().Window();
    return explorer != nullptr && explorer->Run() != nullptr &&
           explorer->Run()->lastStep == 1000000 && explorer->tviews->currentIndex() == 1;
}

const TPostedCase kPostedCases[] = {
    {"explorer_from_the_menu_by_keys_after_a_long_run", "1000000",
     [](TfMain& w) { Choose(OpenMenu(w.iimg2), 2, false); },
     [](TfMain& w, const TDialogCloser&) { return ExplorerOnMillionSteps(w); }},
    {"explorer_from_the_menu_by_mouse_after_a_long_run", "1000000",
     [](TfMain& w) { Choose(OpenMenu(w.iimg2), 2, true); },
     [](TfMain& w, const TDialogCloser&) { return ExplorerOnMillionSteps(w); }},
    {"explorer_by_its_key", "1500",
     [](TfMain& w) { QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier); },
     [](TfMain& w, const TDialogCloser&) { return w.Explorer().Window() != nullptr; }},
    {"save_dialog_from_the_menu", "1500", [](TfMain& w) { Choose(OpenMenu(w.iimg), 1, false); },
     [](TfMain&, const TDialogCloser& closer) { return closer.closed == 1; }},
    {"run_by_enter_in_an_edit", "1500",
     [](TfMain& w) {
         w.mmemo->Clear();
         w.ei->setFocus();
         QTest::keyClick(w.ei, Qt::Key_Return);
     },
     [](TfMain& w, const TDialogCloser&) { return ListingLines(*w.mmemo) == kDefaultRunLines; }},
    {"export_dialog_from_the_explorers_toolbar", "1500",
     [](TfMain& w) {
         w.ExploreClick(0);
         w.Explorer().Window()->aexport->trigger();
     },
     [](TfMain&, const TDialogCloser& closer) { return closer.closed == 1; }},
};

void PrintTo(const TPostedCase& row, std::ostream* out) {
    *out << row.name;
}

class TPostedWork : public ::testing::TestWithParam<TPostedCase> {};

TEST_P(TPostedWork, StartsOnlyOnceTheHandlerHasReturned) {
    const TPostedCase& row = GetParam();
    TErrorRecorder errors;
    auto window = ShowWindow();
    window->ei->setText(QString::fromLatin1(row.steps));
    ClickButton(window->bOk);
    const TDialogCloser closer;
    row.input(*window);
    EXPECT_FALSE(row.done(*window, closer));
    RunPostedWork();
    EXPECT_TRUE(QTest::qWaitFor([&] { return row.done(*window, closer); }));
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(QStringLiteral("|")).toStdString();
    // The menu closed and went.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PostedWork, TPostedWork, ::testing::ValuesIn(kPostedCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Work reached during another work (by a path the input shield does not
// hold) is dropped, not nested inside it.
TEST(PostedWork, OneAtATime) {
    auto window = ShowWindow();
    int ran = 0;
    PostWork(window.get(), [&] {
        ++ran;
        EXPECT_TRUE(PostedWorkGoing());
        PostWork(window.get(), [&] { ran += 10; });
        QCoreApplication::processEvents();
    });
    RunPostedWork();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(PostedWorkGoing());
    // And the next one runs.
    PostWork(window.get(), [&] { ran += 100; });
    RunPostedWork();
    EXPECT_EQ(ran, 101);
}

}  // namespace
