// The explorer on the real window, offscreen: opened from a plot's menu and by
// its key on the last good run (made again, to the same digits), updated by a
// new run, kept with a note after a failed one, counted in the run's budget;
// its status line shows the sample under the pointer and the pinned one as
// the listing writes them, and a pin in a detailed run selects the step's
// block in the listing.
#include <gtest/gtest.h>

#include <cstring>

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "core/extremes.h"
#include "core/lyapunov.h"
#include "core/lyapunov_band.h"
#include "core/measure_span.h"
#include "core/trajectory.h"
#include "present/explorer/view_texts.h"
#include "present/listing/format_real.h"
#include "present/plots/plot_rows.h"
#include "qtgui/utf8_text.h"
#include "tests/present/explorer/view_fixtures.h"
#include "tests/ui/ui_test_support.h"
#include "ui/explorer/explorer_link.h"
#include "ui/explorer/explorer_window.h"
#include "ui/explorer/view2d_widget.h"
#include "ui/plots/plot_image.h"

namespace {

class Explorer : public ::testing::Test {
protected:
    void SetUp() override { window = ShowWindow(); }

    // Chooses «Исследовать…» in the plot's right-click menu.
    static void ExploreFromMenu(TPlotImage* image) {
        const QPoint at(40, 30);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, image->mapToGlobal(at));
        QApplication::sendEvent(image, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* explore = menu->actions().value(2);
        ASSERT_NE(explore, nullptr);
        menu->close();
        explore->trigger();
        RunPostedWork();
    }

    TExplorerWindow* Opened() const { return window->Explorer().Window(); }
    TView2dWidget* ViewOf(int index) const {
        return qobject_cast<TView2dWidget*>(Opened()->View(index));
    }

    std::unique_ptr<TfMain> window;
    TErrorRecorder errors;
};

TEST_F(Explorer, OpensFromThePlotMenuOnThatViewWithTheRunsOwnDigits) {
    ClickButton(window->bOk);
    ExploreFromMenu(window->iimg2);
    ASSERT_NE(Opened(), nullptr);
    EXPECT_TRUE(Opened()->isVisible());
    EXPECT_EQ(Opened()->tviews->currentIndex(), 1);
    EXPECT_EQ(Opened()->windowTitle(), QStringLiteral("Исследование"));
    // Opened after the run, it made the run again: the same last sample as
    // the listing wrote.
    const auto& run = Opened()->Run();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->lastStep, 1500);
    EXPECT_EQ(SampleText(*run, 1500, ","),
              "k = 1500; t = 10,5; x = 4,96650248938901; y = 8,33416779155454; z = "
              "16,0284253307036");
    EXPECT_EQ(Opened()->lhopf->text(),
              QStringLiteral("r = 28; r_H = 26,6666666666667 (q > b + 1)"));
    EXPECT_FALSE(Opened()->lnote->isVisibleTo(Opened()));
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(Explorer, KeyOpensItOnTheTimeViewAndWithoutARunItShowsNone) {
    QTest::keyClick(window.get(), Qt::Key_E, Qt::ControlModifier);
    RunPostedWork();
    ASSERT_NE(Opened(), nullptr);
    EXPECT_EQ(Opened()->tviews->currentIndex(), 0);
    EXPECT_EQ(Opened()->Run(), nullptr);
    // The first run shows in the open explorer.
    ClickButton(window->bOk);
    ASSERT_NE(Opened()->Run(), nullptr);
    EXPECT_EQ(Opened()->Run()->lastStep, 1500);
    EXPECT_TRUE(errors.texts.isEmpty());
}

// The explorer's copy carries the run's start, from which the Lyapunov view
// steps its displacements as the command line's measure does.
TEST_F(Explorer, CopyCarriesTheRunsParameters) {
    window->ef1->setText(QStringLiteral("0,5"));
    window->ef2->setText(QStringLiteral("-2"));
    window->ef3->setText(QStringLiteral("30"));
    ClickButton(window->bOk);
    window->ExploreClick(2);
    ASSERT_NE(Opened(), nullptr);
    const TRunParams params = Opened()->Run()->Params();
    EXPECT_EQ(params.x0, 0.5);
    EXPECT_EQ(params.y0, -2.0);
    EXPECT_EQ(params.z0, 30.0);
    EXPECT_EQ(params.q, 10.0);
    EXPECT_EQ(params.h, 0.007);
    EXPECT_EQ(params.steps, 1500);
}

// The copy keeps the extremes the run found over the samples it copied, the
// ones the plots' views fit to: made again when the explorer opens after the
// run, and handed over by a run made while it is open.
TEST_F(Explorer, CopyKeepsTheExtremesOfItsSamples) {
    const auto expectOwnExtremes = [](const TViewRun& run) {
        TExtremes want{};
        FindExtremes(run.X1.data(), run.X2.data(), run.X3.data(), run.lastStep, want);
        FindOverallExtremes(want);
        const TExtremes& got = run.extremes;
        EXPECT_EQ(std::memcmp(&got, &want, sizeof(TExtremes)), 0);
        EXPECT_LT(got.minAll, got.maxAll);
    };
    window->ei->setText(QStringLiteral("3000"));
    ClickButton(window->bOk);
    window->ExploreClick(1);
    ASSERT_NE(Opened(), nullptr);
    ASSERT_NE(Opened()->Run(), nullptr);
    expectOwnExtremes(*Opened()->Run());
    window->ea2->setText(QStringLiteral("15"));
    ClickButton(window->bOk);
    ASSERT_NE(Opened()->Run(), nullptr);
    EXPECT_EQ(Opened()->Run()->r, 15.0);
    expectOwnExtremes(*Opened()->Run());
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(Explorer, NewRunUpdatesItAndFailedRunLeavesItWithTheNote) {
    ClickButton(window->bOk);
    window->ExploreClick(1);
    ASSERT_NE(Opened(), nullptr);
    window->ea2->setText(QStringLiteral("20"));
    window->ei->setText(QStringLiteral("700"));
    ClickButton(window->bOk);
    const auto good = Opened()->Run();
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->r, 20.0);
    EXPECT_EQ(good->lastStep, 700);
    EXPECT_TRUE(Opened()->lhopf->text().startsWith(QStringLiteral("r = 20; ")));

    window->eh->setText(QStringLiteral("x"));
    ClickButton(window->bOk);
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_EQ(Opened()->Run(), good);
    EXPECT_TRUE(Opened()->lnote->isVisibleTo(Opened()));
    EXPECT_EQ(Opened()->lnote->text(),
              QStringLiteral("Последний расчёт не удался: показан последний удачный."));

    window->eh->setText(QStringLiteral("0,007"));
    ClickButton(window->bOk);
    EXPECT_NE(Opened()->Run(), good);
    EXPECT_FALSE(Opened()->lnote->isVisibleTo(Opened()));
}

TEST_F(Explorer, BudgetCountsTheCopyItKeeps) {
    // Room for 1.5 times the arrays of 10^5 steps.
    const std::uint64_t room = TrajectoryBytes(100000) * 3 / 2;
    window->SetRunBudget([room](std::uint64_t bytes) { return bytes <= room; });
    window->ei->setText(QStringLiteral("100000"));
    ClickButton(window->bOk);
    EXPECT_TRUE(errors.texts.isEmpty());
    // Opening makes the run again with its copy: that no longer fits.
    window->ExploreClick(0);
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("Out of memory.")});
    EXPECT_EQ(Opened(), nullptr);

    // A run that fits with its copy, then one that does not: "Out of memory"
    // and the explorer stays on the one before.
    window->ei->setText(QStringLiteral("50000"));
    ClickButton(window->bOk);
    window->ExploreClick(0);
    ASSERT_NE(Opened(), nullptr);
    // The copy, and the 3D view's samples in floats.
    EXPECT_EQ(window->Explorer().KeptBytes(), 3 * 50001 * (sizeof(TSample) + sizeof(float)));
    window->ei->setText(QStringLiteral("100000"));
    ClickButton(window->bOk);
    EXPECT_EQ(errors.texts.size(), 2);
    EXPECT_EQ(errors.texts.back(), QStringLiteral("Out of memory."));
    EXPECT_EQ(Opened()->Run()->lastStep, 50000);
    EXPECT_TRUE(Opened()->lnote->isVisibleTo(Opened()));
}

TEST_F(Explorer, ClosingItLetsGoOfTheRun) {
    ClickButton(window->bOk);
    window->ExploreClick(0);
    ASSERT_NE(Opened(), nullptr);
    std::weak_ptr<const TViewRun> kept = Opened()->Run();
    Opened()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Opened(), nullptr);
    EXPECT_TRUE(kept.expired());
    EXPECT_EQ(window->Explorer().KeptBytes(), 0U);
}

TEST_F(Explorer, StatusLineShowsTheSampleUnderThePointerAndThePinnedOne) {
    window->cdat->setChecked(true);
    window->ei->setText(QStringLiteral("300"));
    ClickButton(window->bOk);
    window->ExploreClick(1);
    ASSERT_NE(Opened(), nullptr);
    Opened()->resize(900, 700);
    TView2dWidget* view = ViewOf(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Opened()));
    const TViewRun& run = *Opened()->Run();
    const TViewFrame f = view->Frame();
    const double scale = view->devicePixelRatioF();
    // Sample 250 of X1 against X2, in logical pixels.
    const QPoint at(static_cast<int>(f.Column(run.X2[250].x) / scale),
                    static_cast<int>(f.Row(run.X1[250].x) / scale));
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    const QString hover = Opened()->lhover->text();
    EXPECT_TRUE(hover.startsWith(QStringLiteral("Под указателем: k = "))) << hover.toStdString();
    EXPECT_TRUE(hover.contains(QStringLiteral("; x = "))) << hover.toStdString();

    // Ctrl+Right from nothing pins step 0, then step 1; each selects the
    // step's block in the detailed listing.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(view->PinnedStep(), 1);
    EXPECT_EQ(Opened()->lpinned->text(),
              QStringLiteral("Закреплён: ") + QString::fromStdString(SampleText(run, 1, ",")));
    EXPECT_EQ(
        window->mmemo->SelectedText(),
        ListingLines(*window->mmemo).mid(3, 4).join(QStringLiteral("\n")) + QStringLiteral("\n"));
    // A click pins the sample under it.
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    EXPECT_GE(view->PinnedStep(), 0);
    EXPECT_TRUE(window->mmemo->SelectedText().startsWith(
        QStringLiteral("X1.x [ %1 ]= ").arg(view->PinnedStep())));
}

TEST_F(Explorer, EveryControlHasANameAndTheToolbarFollowsTheView) {
    ClickButton(window->bOk);
    window->ExploreClick(1);
    ASSERT_NE(Opened(), nullptr);
    for (QWidget* w : Opened()->findChildren<QWidget*>()) {
        if (qobject_cast<TExplorerView*>(w) || qobject_cast<QLabel*>(w) ||
            qobject_cast<QTabWidget*>(w) || qobject_cast<QToolBar*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
        }
    }
    EXPECT_FALSE(Opened()->aback->isEnabled());
    Opened()->azoomin->trigger();
    EXPECT_TRUE(Opened()->aback->isEnabled());
    Opened()->aback->trigger();
    EXPECT_FALSE(Opened()->aback->isEnabled());
}

// A number as the readouts write it with "." in force.
std::string Dot(double v) {
    return FormatReal(v, ".");
}

// The Lyapunov and Lorenz-map views gave the trajectory's x, y and z under
// the pointer; each view speaks the coordinates of its own point, with the
// separator in force.
TEST(ExplorerStatusLine, ReadoutsOfTheViewsOfChaosGaveTheTrajectorysXYZ) {
    TExplorerWindow explorer;
    explorer.SetSeparator(".");
    const std::shared_ptr<const TViewRun> run = MakeLorenzViewRun(20000, 0.005);
    explorer.ShowRun(run);
    // The exponents' errors, as core's band gives them at the view's
    // estimates; static, for the cases' functions to read.
    static std::vector<std::optional<TLyapunovExponents>> band;
    const std::int32_t transient = DefaultTransient(run->lastStep);
    band = LyapunovBand(MeasureLyapunov(run->Params(), run->X1.data(), run->X2.data(),
                                        run->X3.data(), run->lastStep, transient, 1000)
                            .estimates,
                        transient);
    using TCurves = std::vector<TViewCurve>;
    struct TReadoutCase {
        const char* view;  // its object's name
        // The readout of point i of the view's curves, from the curves.
        std::string (*want)(const TCurves& curves, std::int64_t i);
    };
    const TReadoutCase cases[] = {
        {"vsection",
         [](const TCurves& c, std::int64_t i) {
             return "x = " + Dot(c[0].U(i)) + "; y = " + Dot(c[0].V(i));
         }},
        {"vlorenzmap",
         [](const TCurves& c, std::int64_t i) {
             return "zₙ = " + Dot(c[1].U(i)) + "; zₙ₊₁ = " + Dot(c[1].V(i));
         }},
        // The zero line and the six bands come before the exponents.
        {"vlyapunov",
         [](const TCurves& c, std::int64_t i) {
             const TLyapunovExponents& e = band.at(static_cast<std::size_t>(i)).value();
             return "t = " + Dot(c[7].U(i)) + "; λ1 = " + Dot(c[7].V(i)) + " ± " + Dot(e[0]) +
                    "; λ2 = " + Dot(c[8].V(i)) + " ± " + Dot(e[1]) + "; λ3 = " + Dot(c[9].V(i)) +
                    " ± " + Dot(e[2]);
         }},
    };
    for (const TReadoutCase& c : cases) {
        SCOPED_TRACE(c.view);
        auto* view = explorer.findChild<TView2dWidget*>(QString::fromLatin1(c.view));
        ASSERT_NE(view, nullptr);
        const std::vector<TViewCurve> curves = view->Source().Curves(*run);
        const TViewCurve& points = curves.back();
        ASSERT_GT(points.n, 10);
        const std::int64_t i = points.n / 2;
        const std::int64_t step = points.Step(i);
        const std::string want = "k = " + std::to_string(step) + "; " + c.want(curves, i);
        emit view->sampleHovered(step);
        EXPECT_EQ(explorer.lhover->text(), QStringLiteral("Под указателем: ") + FromUtf8(want));
        view->Pin(step);
        EXPECT_EQ(explorer.lpinned->text(), QStringLiteral("Закреплён: ") + FromUtf8(want));
    }
    // The plots and the 3D view read the trajectory's sample.
    for (int index : {0, kPlotCount}) {
        SCOPED_TRACE(index);
        emit explorer.View(index)->sampleHovered(1234);
        EXPECT_EQ(explorer.lhover->text(),
                  QStringLiteral("Под указателем: ") + FromUtf8(SampleText(*run, 1234, ".")));
    }
}

// A run whose every number is written at its longest: fifteen digits, a
// sign and a three-digit exponent.
std::shared_ptr<const TViewRun> LongestTextsRun() {
    constexpr double kLongest = -8.88888888888888e-300;
    auto run = std::make_shared<TViewRun>();
    for (int k = 0; k <= 400; ++k) {
        const double a = k * 0.03;
        run->X1.push_back({k == 400 ? kLongest : std::cos(a) * 10, k == 400 ? kLongest : a});
        run->X2.push_back({k == 400 ? kLongest : std::sin(a) * 10, a});
        run->X3.push_back({k == 400 ? kLongest : a, a});
    }
    run->lastStep = 400;
    run->q = 18.8888888888888;
    run->r = kLongest;
    run->b = 8.88888888888888;
    run->h = 0.03;
    return run;
}

// The readouts grew the window by their text (1000 to 1030 pixels during a
// drag over 10^6 steps), and it never shrank back.
TEST(ExplorerStatusLine, ReadoutsWidenedTheWindow) {
    TExplorerWindow explorer;
    explorer.resize(1000, 700);
    explorer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&explorer));
    explorer.ShowRun(LongestTextsRun());
    explorer.ShowRunFailed();
    QCoreApplication::processEvents();
    const int width = explorer.width();
    EXPECT_EQ(width, 1000);
    for (int view = 0; view < explorer.ViewCount(); ++view) {
        SCOPED_TRACE(view);
        explorer.ShowView(view);
        emit explorer.View(view)->sampleHovered(400);
        emit explorer.View(view)->samplePinned(400);
        QCoreApplication::processEvents();
        EXPECT_EQ(explorer.width(), width);
    }
    // The whole text is there to read and to copy.
    emit explorer.View(0)->samplePinned(400);
    EXPECT_TRUE(explorer.lpinned->text().endsWith(QStringLiteral("z = -8,88888888888888E-300")))
        << explorer.lpinned->text().toStdString();
    EXPECT_EQ(explorer.lpinned->accessibleDescription(), explorer.lpinned->text());
    EXPECT_EQ(explorer.lpinned->toolTip(), explorer.lpinned->text());

    // Narrowed, the window cuts the readout with an ellipsis where it ends:
    // a number cut short would read as another number.
    explorer.resize(width * 3 / 4, explorer.height());
    QCoreApplication::processEvents();
    QLabel* readout = explorer.lpinned;
    const QFontMetrics metrics = readout->fontMetrics();
    ASSERT_GT(metrics.horizontalAdvance(readout->text()), readout->contentsRect().width());
    QLabel cut(
        metrics.elidedText(readout->text(), Qt::ElideRight, readout->contentsRect().width()));
    cut.setFont(readout->font());
    cut.resize(readout->size());
    EXPECT_TRUE(readout->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
                cut.grab().toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(readout->text().endsWith(QStringLiteral("z = -8,88888888888888E-300")));
}

}  // namespace

// The orbits view is the last tab: it seeks the orbits when it first shows a
// run, draws them over the attractor and reads them beside the sample.
TEST(ExplorerOrbits, TheTabShowsTheOrbitsOfTheRunShown) {
    TExplorerWindow explorer;
    explorer.SetSeparator(".");
    const std::shared_ptr<TViewRun> made = MakeLorenzViewRun(20000, 0.005);
    made->x0 = made->y0 = made->z0 = 0.1;
    const std::shared_ptr<const TViewRun> run = made;
    explorer.ShowRun(run);
    auto* view = explorer.findChild<TView2dWidget*>(QStringLiteral("vorbits"));
    ASSERT_NE(view, nullptr);
    const int last = explorer.ViewCount() - 1;
    EXPECT_EQ(explorer.View(last), view);
    EXPECT_EQ(explorer.tviews->tabText(last), QStringLiteral("Периодические орбиты"));
    explorer.ShowView(last);
    // The attractor and the four orbits; each orbit's point marked by its
    // word beside the equilibria.
    const std::vector<TViewCurve> curves = view->Source().Curves(*run);
    EXPECT_EQ(curves.size(), 5U);
    const std::vector<TViewMark> marks = view->Source().Marks(*run);
    ASSERT_EQ(marks.size(), 3U + 4U);
    EXPECT_EQ(marks.back().name, "LLRR");
    emit view->sampleHovered(500);
    EXPECT_TRUE(explorer.lhover->text().contains(QStringLiteral("; LR: T = 1.")))
        << explorer.lhover->text().toStdString();
    EXPECT_TRUE(explorer.lhover->text().contains(QStringLiteral("; LLRR: T = ")));
}
