// The 3D view widget, offscreen: its picture is DrawOn's at its size, a drag
// and the arrow keys turn it, P and T switch its look through accessible
// actions, a click pins the sample under it, the replay shows a point, and
// the desktop's scale factor gives a picture of the device's pixels.
#include "ui/explorer/view3d_widget.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "present/raster/raster_surface.h"
#include "tests/support/qstring_print.h"

namespace {

// A short Lorenz curve as the explorer's run.
std::shared_ptr<const TViewRun> LorenzRun(int steps = 1500) {
    auto run = std::make_shared<TViewRun>();
    double x = 0.1, y = 0.1, z = 0.1;
    const double h = 0.007;
    for (int k = 0; k <= steps; ++k) {
        run->X1.push_back({x, k * h});
        run->X2.push_back({y, k * h});
        run->X3.push_back({z, k * h});
        const double dx = 10.0 * (y - x), dy = 28.0 * x - y - x * z, dz = x * y - 3.0 * z;
        x += h * dx;
        y += h * dy;
        z += h * dz;
    }
    run->lastStep = steps;
    run->q = 10;
    run->r = 28;
    run->b = 3;
    run->h = h;
    return run;
}

std::vector<TColor> DrawnPixels(const TExplorerView& view, int w, int h) {
    TRasterSurface surface(w, h);
    view.DrawOn(surface);
    return surface.Pixels();
}

TEST(View3dWidget, DrawOnIsTheViewOfItsLook) {
    TView3dWidget view;
    view.resize(400, 300);
    const auto run = LorenzRun();
    view.ShowRun(run);
    const TView3dScene scene = SceneOf(run->Samples(), run->r, run->b);
    TRasterSurface want(400, 300);
    DrawView3d(scene, view.Look(), want);
    EXPECT_EQ(DrawnPixels(view, 400, 300), want.Pixels());
    // At another size it is drawn again there, not stretched.
    TRasterSurface large(1200, 500);
    DrawView3d(scene, view.Look(), large);
    EXPECT_EQ(DrawnPixels(view, 1200, 500), large.Pixels());
}

TEST(View3dWidget, DragAndArrowsTurnIt) {
    TView3dWidget view;
    view.resize(400, 300);
    view.ShowRun(LorenzRun());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const TView3dTurn first = view.Look().turn;
    const auto before = DrawnPixels(view, 200, 150);

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(110, 100));
    QTest::mouseMove(&view, QPoint(140, 80));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(140, 80));
    EXPECT_DOUBLE_EQ(view.Look().turn.azimuth, first.azimuth - 40 * 0.5);
    EXPECT_DOUBLE_EQ(view.Look().turn.elevation, first.elevation - 20 * 0.5);
    EXPECT_NE(DrawnPixels(view, 200, 150), before);

    struct TKeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double azimuth, elevation;  // the change
    };
    for (const TKeyCase& c :
         {TKeyCase{"left", Qt::Key_Left, {}, 5, 0}, TKeyCase{"right", Qt::Key_Right, {}, -5, 0},
          TKeyCase{"up", Qt::Key_Up, {}, 0, 5},
          TKeyCase{"down_by_one_with_shift", Qt::Key_Down, Qt::ShiftModifier, 0, -1}}) {
        SCOPED_TRACE(c.name);
        const TView3dTurn t = view.Look().turn;
        QTest::keyClick(&view, c.key, c.modifiers);
        EXPECT_DOUBLE_EQ(view.Look().turn.azimuth, t.azimuth + c.azimuth);
        EXPECT_DOUBLE_EQ(view.Look().turn.elevation, t.elevation + c.elevation);
    }
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(&view, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(view.Look().turn.elevation, 90.0);
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(view.Look().turn.azimuth, first.azimuth);
    EXPECT_DOUBLE_EQ(view.Look().turn.elevation, first.elevation);
    EXPECT_EQ(DrawnPixels(view, 200, 150), before);
}

TEST(View3dWidget, KeysSwitchProjectionAndTimeColoursThroughNamedActions) {
    TView3dWidget view;
    view.resize(400, 300);
    view.ShowRun(LorenzRun());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    EXPECT_EQ(view.aperspective->text(), QStringLiteral("Перспектива"));
    EXPECT_EQ(view.atimecolours->text(), QStringLiteral("Цвет по времени"));
    EXPECT_FALSE(view.accessibleName().isEmpty());
    EXPECT_FALSE(view.accessibleDescription().isEmpty());
    const auto plain = DrawnPixels(view, 200, 150);

    QTest::keyClick(&view, Qt::Key_P);
    EXPECT_TRUE(view.Look().turn.perspective);
    EXPECT_TRUE(view.aperspective->isChecked());
    QTest::keyClick(&view, Qt::Key_T);
    EXPECT_TRUE(view.Look().timeColours);
    EXPECT_NE(DrawnPixels(view, 200, 150), plain);
    view.aperspective->trigger();
    view.atimecolours->trigger();
    EXPECT_FALSE(view.Look().turn.perspective);
    EXPECT_FALSE(view.Look().timeColours);
    EXPECT_EQ(DrawnPixels(view, 200, 150), plain);
}

TEST(View3dWidget, ClickPinsTheSampleUnderThePointer) {
    TView3dWidget view;
    view.resize(400, 300);
    view.ShowRun(LorenzRun());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Sample 700's own pixel (the view's scale factor is 1 offscreen).
    const auto run = LorenzRun();
    const TView3dScene scene = SceneOf(run->Samples(), run->r, run->b);
    const TProjection3d projection(scene.box, view.Look().turn, 400, 300);
    const TScreenPoint p = projection.Project(run->X1[700].x, run->X2[700].x, run->X3[700].x);
    QSignalSpy pinned(&view, &TExplorerView::samplePinned);
    QSignalSpy hovered(&view, &TExplorerView::sampleHovered);
    const QPoint at(static_cast<int>(p.x), static_cast<int>(p.y));
    // From a pixel beside it, so that a move comes wherever the pointer was.
    QTest::mouseMove(&view, at + QPoint(1, 1));
    QTest::mouseMove(&view, at);
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    ASSERT_EQ(pinned.count(), 1);
    const std::int64_t step = pinned.at(0).at(0).value<std::int64_t>();
    // The nearest sample to that point: 700 or one drawn on the same spot.
    const TScreenPoint q = projection.Project(run->X1[static_cast<std::size_t>(step)].x,
                                              run->X2[static_cast<std::size_t>(step)].x,
                                              run->X3[static_cast<std::size_t>(step)].x);
    EXPECT_LE(std::hypot(q.x - at.x(), q.y - at.y()), std::hypot(p.x - at.x(), p.y - at.y()));
    EXPECT_TRUE(hovered.wait(1000));
    EXPECT_GE(hovered.last().at(0).value<std::int64_t>(), 0);
    // Far from the curve, nothing.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(pinned.count(), 1);
}

// Turned by the keys under a pointer at rest, the view kept the readout of
// the sample that had been under it: it is looked up again there.
TEST(View3dWidget, ReadoutStayedOnTheOldSampleAfterATurn) {
    TView3dWidget view;
    view.resize(400, 300);
    const auto run = LorenzRun();
    view.ShowRun(run);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    std::int64_t shown = -1;
    QObject::connect(&view, &TExplorerView::sampleHovered,
                     [&shown](std::int64_t step) { shown = step; });
    const TView3dScene scene = SceneOf(run->Samples(), run->r, run->b);
    const auto under = [&](QPoint at) {
        return NearestStep3d(scene, view.Look(), 400, 300, at.x(), at.y(), 12.0);
    };
    const TProjection3d projection(scene.box, view.Look().turn, 400, 300);
    const TScreenPoint p = projection.Project(run->X1[700].x, run->X2[700].x, run->X3[700].x);
    const QPoint at(static_cast<int>(p.x), static_cast<int>(p.y));
    // From a pixel beside it: a pointer that an earlier test left at this
    // very place on the screen would not move, and no move would come.
    QTest::mouseMove(&view, at + QPoint(1, 1));
    QTest::mouseMove(&view, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown >= 0; }));
    const std::int64_t before = shown;
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(&view, Qt::Key_Left);
    ASSERT_NE(under(at), before) << "the turn moved no other sample under the pointer";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == under(at); }));
}

TEST(View3dWidget, ReplayPointDrawnAndGone) {
    TView3dWidget view;
    view.resize(300, 200);
    view.ShowRun(LorenzRun());
    const auto plain = DrawnPixels(view, 300, 200);
    view.ShowReplay(800);
    const auto replay = DrawnPixels(view, 300, 200);
    EXPECT_NE(replay, plain);
    EXPECT_NE(std::count(replay.begin(), replay.end(), clRed), 0);
    view.ShowReplay(-1);
    EXPECT_EQ(DrawnPixels(view, 300, 200), plain);
}

TEST(View3dWidget, PaintedAtTheDevicesPixels) {
    TView3dWidget view;
    view.resize(320, 240);
    view.ShowRun(LorenzRun());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const qreal scale = view.devicePixelRatioF();
    const QImage grabbed = view.grab().toImage();
    EXPECT_EQ(grabbed.width(), static_cast<int>(320 * scale));
    EXPECT_EQ(grabbed.height(), static_cast<int>(240 * scale));
}

TEST(View3dWidget, WithoutARunSaysSoAndDrawsWhite) {
    TView3dWidget view;
    view.resize(100, 80);
    view.ShowRun(nullptr);
    const auto pixels = DrawnPixels(view, 100, 80);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), clWhite), 100 * 80);
}

}  // namespace
