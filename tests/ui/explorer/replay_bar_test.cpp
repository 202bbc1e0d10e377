// The replay bar: the steps a frame moves at a speed, its timer fast enough
// for 30 frames a second, the end reached and held, scrubbing, Space, and
// its controls' accessible names.
#include "ui/explorer/replay_bar.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "tests/support/qstring_print.h"

namespace {

TEST(ReplayBar, AdvancesBySpeedTimesTimeAndStopsAtTheEnd) {
    TReplayBar bar;
    bar.SetLastStep(1500);
    EXPECT_EQ(bar.Step(), -1);
    bar.cspeed->setCurrentIndex(bar.cspeed->findData(100.0));
    ASSERT_EQ(bar.Speed(), 100.0);
    QSignalSpy steps(&bar, &TReplayBar::stepChanged);
    bar.Play();
    EXPECT_EQ(bar.Step(), 0);
    bar.Pause();  // the timer's own frames aside
    struct TAdvanceCase {
        const char* name;
        double seconds;
        std::int64_t want;
    };
    for (const TAdvanceCase& c :
         {TAdvanceCase{"half_a_second", 0.5, 50}, TAdvanceCase{"fractions_carried", 0.0149, 51},
          TAdvanceCase{"the_carry_completes_a_step", 0.0052, 52},
          TAdvanceCase{"no_time_no_step", 0.0, 52},
          TAdvanceCase{"past_the_end_held_there", 100.0, 1500}}) {
        SCOPED_TRACE(c.name);
        bar.Advance(c.seconds);
        EXPECT_EQ(bar.Step(), c.want);
        EXPECT_EQ(bar.sstep->value(), c.want);
    }
    EXPECT_FALSE(bar.Playing());
    EXPECT_EQ(steps.last().at(0).value<std::int64_t>(), 1500);
}

TEST(ReplayBar, TimerRunsAtThirtyFramesASecondOrMore) {
    TReplayBar bar;
    bar.SetLastStep(1000000);
    EXPECT_LE(bar.FrameInterval(), 33);
    QSignalSpy steps(&bar, &TReplayBar::stepChanged);
    bar.Play();
    EXPECT_TRUE(bar.Playing());
    // The step moves on by itself, frame after frame.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.Step() > 0 && steps.count() >= 4; }, 5000));
    std::int64_t previous = -1;
    for (const QList<QVariant>& emitted : steps) {
        const std::int64_t step = emitted.at(0).value<std::int64_t>();
        EXPECT_GT(step, previous);
        previous = step;
    }
    bar.Pause();
    const std::int64_t paused = bar.Step();
    // Three frames of a timer like the bar's, started after the pause: the
    // bar's own, were it still going, would come first each time, however
    // slow the machine is to serve them.
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    frames.setInterval(bar.FrameInterval());
    int fired = 0;
    QObject::connect(&frames, &QTimer::timeout, [&] { ++fired; });
    frames.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired >= 3; }, 5000));
    EXPECT_EQ(bar.Step(), paused);
}

TEST(ReplayBar, ScrubSpaceAndReset) {
    QWidget window;
    auto* bar = new TReplayBar(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    bar->SetLastStep(200);
    QSignalSpy steps(bar, &TReplayBar::stepChanged);
    bar->sstep->setValue(120);
    EXPECT_EQ(bar->Step(), 120);
    ASSERT_EQ(steps.count(), 1);
    EXPECT_EQ(steps.at(0).at(0).value<std::int64_t>(), 120);

    struct TFocusCase {
        const char* name;
        QWidget* focus;
    };
    for (const TFocusCase& c :
         {TFocusCase{"on_the_slider", bar->sstep}, TFocusCase{"on_the_button", bar->bplay}}) {
        SCOPED_TRACE(c.name);
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_Space);
        EXPECT_TRUE(bar->Playing());
        EXPECT_EQ(bar->bplay->text(), QStringLiteral("Пауза"));
        QTest::keyClick(c.focus, Qt::Key_Space);
        EXPECT_FALSE(bar->Playing());
        EXPECT_EQ(bar->bplay->text(), QStringLiteral("Пуск"));
    }
    bar->bstop->click();
    EXPECT_EQ(bar->Step(), -1);
    EXPECT_EQ(steps.last().at(0).value<std::int64_t>(), -1);
    // A new run starts with no point shown.
    bar->SetLastStep(50);
    EXPECT_EQ(bar->sstep->maximum(), 50);
    EXPECT_EQ(bar->Step(), -1);
    for (QWidget* control :
         std::initializer_list<QWidget*>{bar->bplay, bar->bstop, bar->sstep, bar->cspeed}) {
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
}

}  // namespace
