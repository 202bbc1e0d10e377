// The explorer's 3D view, replay and export wired into its window: the 3D
// tab after the plots, the replay's point on the view shown and moved with
// the tab, the 3D switches on the toolbar only with their view.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QAction>
#include <QTabWidget>
#include <QTest>

#include "present/plots/plot_rows.h"
#include "present/raster/raster_surface.h"
#include "tests/present/explorer/view_fixtures.h"
#include "tests/support/qstring_print.h"
#include "ui/explorer/explorer_window.h"
#include "ui/explorer/replay_bar.h"
#include "ui/explorer/view3d_widget.h"

namespace {

std::shared_ptr<const TViewRun> CircleRun() {
    auto run = std::make_shared<TViewRun>();
    for (int k = 0; k <= 400; ++k) {
        const double a = k * 0.03;
        run->X1.push_back({std::cos(a) * 10, a * 0.01});
        run->X2.push_back({std::sin(a) * 10, a * 0.01});
        run->X3.push_back({a, a * 0.01});
    }
    run->lastStep = 400;
    run->q = 10;
    run->r = 28;
    run->b = 3;
    run->h = 0.01;
    KeepExtremes(*run);
    return run;
}

std::vector<TColor> Drawn(const TExplorerView& view) {
    TRasterSurface surface(300, 200);
    view.DrawOn(surface);
    return surface.Pixels();
}

// The 3D view's replay point is red.
std::int64_t RedPixels(const TExplorerView& view) {
    const std::vector<TColor> pixels = Drawn(view);
    return std::count(pixels.begin(), pixels.end(), clRed);
}

TEST(Explorer3d, ReplayFollowsTheViewShownAndTheSwitchesTheirView) {
    TExplorerWindow window;
    window.ShowRun(CircleRun());
    // The tab after the plots; the views of chaos follow it.
    const int last = kPlotCount;
    ASSERT_GT(window.ViewCount(), last);
    auto* view3d = qobject_cast<TView3dWidget*>(window.View(last));
    ASSERT_NE(view3d, nullptr);
    EXPECT_FALSE(window.tviews->tabText(last).isEmpty());

    window.ShowView(last);
    EXPECT_TRUE(view3d->aperspective->isVisible());
    EXPECT_TRUE(window.aexport->isEnabled());
    EXPECT_EQ(RedPixels(*view3d), 0);
    window.wreplay->SetStep(200);
    EXPECT_GT(RedPixels(*view3d), 0);

    // To the x-y plot: the point goes with the tab.
    const std::vector<TColor> plot = Drawn(*window.View(1));
    window.ShowView(1);
    EXPECT_EQ(RedPixels(*view3d), 0);
    EXPECT_FALSE(view3d->aperspective->isVisible());
    EXPECT_NE(Drawn(*window.View(1)), plot);
    window.wreplay->SetStep(250);
    EXPECT_NE(Drawn(*window.View(1)), plot);

    // A new run: no point, the bar over its steps.
    window.ShowRun(CircleRun());
    EXPECT_EQ(window.wreplay->Step(), -1);
    EXPECT_EQ(Drawn(*window.View(1)), plot);
    EXPECT_EQ(window.ViewBytes(), view3d->Bytes());
    EXPECT_EQ(view3d->Bytes(), 3 * 401 * sizeof(float));
}

}  // namespace
