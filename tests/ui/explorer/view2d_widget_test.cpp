// The 2D view widget offscreen: the wheel zooms about the pointer, a drag pans
// by as many pixels, Shift and a drag zoom into the box, the keys do the same
// from the keyboard, Back walks the history, Home fits; what it shows is what
// DrawOn draws; an equilibrium tells its values in a tooltip.
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <QSignalSpy>

#include "present/explorer/chaos_sources.h"
#include "present/explorer/nearest_sample.h"
#include "present/explorer/plot_row_source.h"
#include "present/explorer/preview_curves.h"
#include "present/raster/raster_surface.h"
#include "qtgui/qt_surface.h"
#include "tests/present/explorer/view_fixtures.h"
#include "ui/explorer/view2d_widget.h"

namespace {

class PlotView : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<TView2dWidget>(std::make_unique<TPlotRowSource>(kPlotRows[1]));
        view->resize(640, 400);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        run = MakeLorenzViewRun(3000);
        view->ShowRun(run);
        view->setFocus();
    }

    QPointF Logical(double column, double row) const {
        const double s = view->devicePixelRatioF();
        return {column / s, row / s};
    }
    void Wheel(QPointF at, int delta) {
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.get(), &wheel);
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(view.get(), Qt::LeftButton, modifiers, from);
        QTest::mouseMove(view.get(), (from + to) / 2);
        QTest::mouseMove(view.get(), to);
        QTest::mouseRelease(view.get(), Qt::LeftButton, modifiers, to);
    }

    std::unique_ptr<TView2dWidget> view;
    std::shared_ptr<TViewRun> run;
};

TEST_F(PlotView, FitIsTheMainWindowsMappingAtTheViewsSize) {
    const TViewFrame f = view->Frame();
    EXPECT_EQ(f.columns.centre, static_cast<double>(f.width / 2));
    EXPECT_EQ(f.rows.centre, static_cast<double>(f.height / 2));
}

TEST_F(PlotView, WheelZoomsAboutThePointerAndBackUndoesIt) {
    const TViewFrame before = view->Frame();
    const QPointF at(200, 150);
    const double s = view->devicePixelRatioF();
    const double u = before.U(at.x() * s), v = before.V(at.y() * s);
    Wheel(at, 120);
    const TViewFrame zoomed = view->Frame();
    EXPECT_DOUBLE_EQ(zoomed.U(at.x() * s), u);
    EXPECT_DOUBLE_EQ(zoomed.V(at.y() * s), v);
    EXPECT_DOUBLE_EQ(zoomed.columns.scale, before.columns.scale * 1.25);
    ASSERT_TRUE(view->CanGoBack());
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(view->Frame().columns.scale, before.columns.scale);
    EXPECT_FALSE(view->CanGoBack());
}

TEST_F(PlotView, DragPansByThePixelsMovedAsOneHistoryStep) {
    const TViewFrame before = view->Frame();
    const double s = view->devicePixelRatioF();
    Drag({300, 200}, {340, 170});
    const TViewFrame panned = view->Frame();
    EXPECT_DOUBLE_EQ(panned.Column(5.0), before.Column(5.0) + 40 * s);
    EXPECT_DOUBLE_EQ(panned.Row(5.0), before.Row(5.0) - 30 * s);
    EXPECT_EQ(view->PinnedStep(), -1);  // a drag pins nothing
    view->Back();
    EXPECT_EQ(view->Frame().columns.centre, before.columns.centre);
    EXPECT_FALSE(view->CanGoBack());
}

TEST_F(PlotView, ShiftDragZoomsIntoTheBox) {
    const TViewFrame before = view->Frame();
    const double s = view->devicePixelRatioF();
    Drag({100, 50}, {260, 150}, Qt::ShiftModifier);
    const TViewFrame boxed = view->Frame();
    EXPECT_NEAR(boxed.Left(), before.U(100 * s), 1e-9);
    EXPECT_NEAR(boxed.Right(), before.U(260 * s), 1e-9);
    EXPECT_NEAR(boxed.Top(), before.V(50 * s), 1e-9);
    EXPECT_NEAR(boxed.Bottom(), before.V(150 * s), 1e-9);
}

struct TKeyCase {
    const char* name;
    Qt::Key key;
    double scale;   // of the columns, against the fit
    double shiftX;  // of the data, in tenths of the width
    double shiftY;
};
const TKeyCase kKeyCases[] = {
    {"plus_zooms_in", Qt::Key_Plus, 1.25, 0, 0},
    {"minus_zooms_out", Qt::Key_Minus, 0.8, 0, 0},
    {"left_shows_more_left", Qt::Key_Left, 1, 1, 0},
    {"right_shows_more_right", Qt::Key_Right, 1, -1, 0},
    {"up_shows_more_above", Qt::Key_Up, 1, 0, 1},
    {"down_shows_more_below", Qt::Key_Down, 1, 0, -1},
};

TEST_F(PlotView, KeysZoomPanAndHomeFits) {
    const TViewFrame fit = view->Frame();
    for (const TKeyCase& row : kKeyCases) {
        SCOPED_TRACE(row.name);
        QTest::keyClick(view.get(), row.key);
        const TViewFrame f = view->Frame();
        EXPECT_DOUBLE_EQ(f.columns.scale, fit.columns.scale * row.scale);
        if (row.scale == 1) {
            EXPECT_DOUBLE_EQ(f.columns.centre, fit.columns.centre + row.shiftX * fit.width / 10.0);
            EXPECT_DOUBLE_EQ(f.rows.centre, fit.rows.centre + row.shiftY * fit.height / 10.0);
        }
        QTest::keyClick(view.get(), Qt::Key_Home);
        EXPECT_EQ(view->Frame().columns.scale, fit.columns.scale);
        EXPECT_EQ(view->Frame().columns.centre, fit.columns.centre);
    }
    // Home goes on the history too: Back returns to the last pan.
    EXPECT_TRUE(view->Back());
    EXPECT_NE(view->Frame().rows.centre, fit.rows.centre);
}

TEST_F(PlotView, ZoomThatWouldLoseTheDataIsRefused) {
    for (int i = 0; i < 400; ++i)
        view->ZoomIn();
    const TViewFrame deepest = view->Frame();
    EXPECT_FALSE(view->ZoomIn());
    EXPECT_EQ(view->Frame().columns.scale, deepest.columns.scale);
    EXPECT_TRUE(FrameIsUsable(deepest,
                              ViewBounds(view->Source().Curves(*run), view->Source().Marks(*run))));
}

TEST_F(PlotView, ShowsWhatDrawOnDraws) {
    view->ShowReplay(1200);
    const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TViewFrame f = view->Frame();
    // The window's text boxes, in the view's font.
    TQtSurface drawn(f.width, f.height, view->font(), QColor(Qt::black));
    view->DrawOn(drawn);
    ASSERT_EQ(shown.width(), f.width);
    // Curve pixels and the replay's: wherever the raster drew the curve's
    // blue, away from the border the focus frame covers on the screen.
    int compared = 0;
    for (int y = 3; y < f.height - 3; ++y) {
        for (int x = 3; x < f.width - 3; ++x) {
            if (drawn.Pixel(x, y) != clBlue)
                continue;
            ++compared;
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, 0x0000FFU) << x << "," << y;
        }
    }
    EXPECT_GT(compared, 1000);
}

// Pixels where the shown picture and DrawOn's exact one disagree on the
// curve, away from the border the focus frame covers.
int CurvePixelsApart(TView2dWidget& view) {
    const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TViewFrame f = view.Frame();
    TQtSurface drawn(f.width, f.height, view.font(), QColor(Qt::black));
    view.DrawOn(drawn);
    int apart = 0;
    for (int y = 3; y < f.height - 3; ++y) {
        for (int x = 3; x < f.width - 3; ++x) {
            const bool exact = drawn.Pixel(x, y) == clBlue;
            const bool onScreen = (shown.pixel(x, y) & 0xFFFFFF) == 0x0000FFU;
            apart += exact != onScreen ? 1 : 0;
        }
    }
    return apart;
}

// A view of many points follows the wheel from a preview of them, and once the
// frame rests shows the exact picture again.
TEST_F(PlotView, MovingManyPointsDrawsAPreviewThenTheExactPictureAtRest) {
    const auto many = MakeLorenzViewRun(static_cast<std::int32_t>(2 * kPreviewPoints));
    view->ShowRun(many);
    EXPECT_EQ(CurvePixelsApart(*view), 0);
    // At the top left, where no sample comes under the pointer to be ringed
    // on the screen.
    Wheel(QPointF(20, 20), 120);
    EXPECT_GT(CurvePixelsApart(*view), 0) << "all points drawn on the move";
    // The settle timer fires kSettleMs after the wheel; a busy machine may
    // take longer to run it and draw.
    EXPECT_TRUE(QTest::qWaitFor([&] { return CurvePixelsApart(*view) == 0; }, 20 * kSettleMs))
        << "the exact picture at rest";
}

// The readout stayed on the sample it had after 200 notches of the wheel
// with the pointer at rest: whatever moves the frame, the sample under the
// pointer is looked up again where the pointer is.
TEST_F(PlotView, ReadoutStayedOnTheOldSampleAfterAZoom) {
    std::int64_t shown = -1;
    QObject::connect(view.get(), &TView2dWidget::sampleHovered,
                     [&shown](std::int64_t step) { shown = step; });
    // Top left: big X1 at small X2, where the attractor never goes.
    const QPointF at(20, 20);
    // From a pixel beside it, so that a move comes wherever the pointer was.
    QTest::mouseMove(view.get(), at.toPoint() + QPoint(1, 1));
    QTest::mouseMove(view.get(), at.toPoint());
    const auto under = [&] {
        const double s = view->devicePixelRatioF();
        const auto nearest = NearestSample(view->Source().Curves(*run), view->Frame(), at.x() * s,
                                           at.y() * s, 12.0 * s);
        return nearest ? nearest->step : std::int64_t{-1};
    };
    ASSERT_EQ(under(), -1);
    struct TMove {
        const char* name;
        std::function<void()> act;
    };
    const TMove moves[] = {
        // The attractor shrinks onto the pointer.
        {"wheel_out_at_the_pointer",
         [&] {
             for (int i = 0; i < 20; ++i)
                 Wheel(at, -120);
         }},
        {"plus_key", [&] { QTest::keyClick(view.get(), Qt::Key_Plus); }},
        {"arrow_key", [&] { QTest::keyClick(view.get(), Qt::Key_Left); }},
        {"minus_key", [&] { QTest::keyClick(view.get(), Qt::Key_Minus); }},
        {"back", [&] { view->Back(); }},
        {"home", [&] { QTest::keyClick(view.get(), Qt::Key_Home); }},
    };
    std::set<std::int64_t> seen;
    for (const TMove& move : moves) {
        SCOPED_TRACE(move.name);
        move.act();
        EXPECT_EQ(shown, under());
        seen.insert(shown);
    }
    EXPECT_GE(seen.size(), 2U) << "the zooms moved no sample under the pointer";
}

TEST_F(PlotView, EquilibriumTellsItsValuesInATooltip) {
    const TViewFrame f = view->Frame();
    const double c = std::sqrt(3.0 * 27.0);
    const QPoint at = Logical(f.Column(c), f.Row(c)).toPoint();
    QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
    QApplication::sendEvent(view.get(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("C+: x = 9, y = 9, z = 27"));
    QToolTip::hideText();
}

TEST_F(PlotView, NewRunThatCannotTakeTheZoomFitsIt) {
    for (int i = 0; i < 60; ++i)
        view->ZoomIn();
    auto small = MakeLorenzViewRun(10);
    for (auto& s : small->X1)
        s.x *= 1e-9;
    view->ShowRun(small);
    EXPECT_TRUE(FrameIsUsable(
        view->Frame(), ViewBounds(view->Source().Curves(*small), view->Source().Marks(*small))));
}

// A zoom belongs to the run it was made on: the Lyapunov view panned over
// 30,000 steps showed a run of 6,000 squeezed at the left of the old axis.
// A new run shows all of its data, with a history of its own.
struct TNewRunCase {
    const char* name;
    std::unique_ptr<TViewSource> (*source)();
};
const TNewRunCase kNewRunCases[] = {
    {"phase_plot",
     []() -> std::unique_ptr<TViewSource> {
         return std::make_unique<TPlotRowSource>(kPlotRows[1]);
     }},
    {"time_plot",
     []() -> std::unique_ptr<TViewSource> {
         return std::make_unique<TPlotRowSource>(kPlotRows[0]);
     }},
    {"lyapunov",
     []() -> std::unique_ptr<TViewSource> { return std::make_unique<TLyapunovSource>(); }},
};

TEST(PlotViewOfANewRun, ZoomedViewKeptItsOldRange) {
    const auto longRun = MakeLorenzViewRun(30000);
    const auto shortRun = MakeLorenzViewRun(6000);
    for (const TNewRunCase& row : kNewRunCases) {
        SCOPED_TRACE(row.name);
        TView2dWidget view(row.source());
        view.resize(640, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.ShowRun(longRun);
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Minus);
        QTest::keyClick(&view, Qt::Key_Right);
        ASSERT_TRUE(view.CanGoBack());
        QSignalSpy history(&view, &TView2dWidget::historyChanged);
        view.ShowRun(shortRun);
        const TViewFrame fit =
            view.Source().Fit(*shortRun, view.Frame().width, view.Frame().height);
        const TViewFrame shown = view.Frame();
        EXPECT_EQ(shown.columns.scale, fit.columns.scale);
        EXPECT_EQ(shown.columns.centre, fit.columns.centre);
        EXPECT_EQ(shown.rows.scale, fit.rows.scale);
        EXPECT_EQ(shown.rows.centre, fit.rows.centre);
        EXPECT_FALSE(view.CanGoBack());
        ASSERT_FALSE(history.isEmpty());
        EXPECT_EQ(history.last().at(0).toBool(), false);
        EXPECT_FALSE(view.Back());
    }
}

}  // namespace
