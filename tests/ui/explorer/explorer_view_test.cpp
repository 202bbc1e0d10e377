// The explorer view's guard: whatever a view's paint or input handler throws
// shows once in the error box, the event goes no further, and the view goes
// on taking events.
#include "ui/explorer/explorer_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <ostream>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include "tests/present/explorer/view_fixtures.h"
#include "tests/support/qstring_print.h"
#include "tests/ui/ui_test_support.h"

namespace {

// What the test view's handlers do: throw std::bad_alloc on the next event of
// this kind, or count the events they took.
enum class TFailing { kNone, kPaint, kPress, kKey, kWheel };

class TFailingView final : public TExplorerView {
public:
    TFailing failing = TFailing::kNone;
    int presses = 0;
    int keys = 0;
    int bases = 0;

    void ShowRun(std::shared_ptr<const TViewRun> run) override {
        run_ = std::move(run);
        ForgetPicture();
    }
    void DrawOn(TSurface& /*surface*/) const override {}
    void DrawExported(TSurface& /*surface*/) const override {}
    void ShowReplay(std::int64_t /*step*/) override {}
    std::string Readout(std::int64_t /*step*/, std::string_view /*separator*/) const override {
        return {};
    }
    void SetSeparator(std::string /*separator*/) override {}

protected:
    void DrawBase(TSurface& /*surface*/) override {
        ++bases;
        Fail(TFailing::kPaint);
    }
    void DrawReplay(TSurface& /*surface*/) override {}
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        PaintPicture(painter, run_ != nullptr, false);
    }
    void mousePressEvent(QMouseEvent* /*event*/) override {
        Fail(TFailing::kPress);
        ++presses;
    }
    void keyPressEvent(QKeyEvent* /*event*/) override {
        Fail(TFailing::kKey);
        ++keys;
    }
    void wheelEvent(QWheelEvent* /*event*/) override { Fail(TFailing::kWheel); }

private:
    void Fail(TFailing kind) {
        if (failing == kind) {
            failing = TFailing::kNone;
            throw std::bad_alloc();
        }
    }
    std::shared_ptr<const TViewRun> run_;
};

// The parent sees a press the view did not take.
class TParent final : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* /*event*/) override { ++presses; }
};

struct TFailingEventCase {
    const char* name;
    TFailing failing;
    void (*send)(TFailingView& view);
};

const TFailingEventCase kFailingEvents[] = {
    {"paint", TFailing::kPaint,
     [](TFailingView& view) {
         // A new run: the kept picture is drawn again.
         view.ShowRun(MakeLorenzViewRun(200));
         view.repaint();
     }},
    {"mouse_press", TFailing::kPress,
     [](TFailingView& view) { QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 40)); }},
    {"key_press", TFailing::kKey, [](TFailingView& view) { QTest::keyClick(&view, Qt::Key_Plus); }},
    {"wheel", TFailing::kWheel,
     [](TFailingView& view) {
         QWheelEvent wheel(QPointF(50, 40), view.mapToGlobal(QPointF(50, 40)), QPoint(),
                           QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(&view, &wheel);
     }},
};

void PrintTo(const TFailingEventCase& row, std::ostream* os) {
    *os << row.name;
}

class ExplorerViewGuard : public ::testing::TestWithParam<TFailingEventCase> {};

TEST_P(ExplorerViewGuard, OutOfMemoryInAHandlerShowsOnceAndTheViewGoesOn) {
    const TFailingEventCase& row = GetParam();
    TErrorRecorder errors;
    TParent parent;
    parent.resize(200, 160);
    auto* view = new TFailingView;
    view->setParent(&parent);
    view->resize(200, 160);
    view->setFocusPolicy(Qt::StrongFocus);
    view->ShowRun(MakeLorenzViewRun(100));
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    view->setFocus();
    view->repaint();
    ASSERT_TRUE(errors.texts.isEmpty());

    view->failing = row.failing;
    row.send(*view);
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("Out of memory.")});
    // The failed event stopped at the view.
    EXPECT_EQ(parent.presses, 0);

    // Painted again, pressed and typed on, the view answers with no more
    // boxes.
    view->repaint();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(60, 50));
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_EQ(errors.texts.size(), 1);
    EXPECT_EQ(view->presses, 1);
    EXPECT_EQ(view->keys, 1);
    EXPECT_EQ(parent.presses, 0);
}

INSTANTIATE_TEST_SUITE_P(Events, ExplorerViewGuard, ::testing::ValuesIn(kFailingEvents),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
