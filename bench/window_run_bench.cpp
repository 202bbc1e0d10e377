// Runs through the window, offscreen: a click on bOk with the count in ei, up
// to the handler's return (plain run of 10^6 steps, plots included) or up to
// the listing's first painted screen (detailed runs of 10^5 and 10^6 steps,
// 500,016 and 5,000,016 lines), beside the bare step loop of 10^6 steps. The
// plain run should take at most 1.5 times the step loop's wall time (the
// helper thread's share is not in the window thread's CPU time); after the
// benchmarks the program prints that ratio from the fastest CPU and wall
// times seen. Measured with --paired 11 on 2 cores and no other job (December
// 2026), medians of pairs: 10^6 steps 1.11, 1.13, 1.15 with the plots drawn
// by the helper while the steps go (1.46, 1.49, 1.50 the same hour before,
// with the plots after the steps, shared between the two threads; 1.80-1.84
// before the batched steps, the shared plot 3 and the arrays kept aside);
// 10^7 steps 1.14 and 1.22 (--paired 5; 1.44 and 1.45 before). After the
// steps the window's thread waits 0.4-0.7 ms for the helper's last piece and
// lays the helper's layers over its surfaces in 0.5-0.9 ms. On one core
// (taskset -c 0), where no helper runs, 1.76-1.79 as before.
// A detailed run of 10^6 steps paints its first screen at 0.13 s with some
// 200,000-940,000 lines in the listing, and ends at 0.77-0.92 s (0.84-0.90 s
// before its blocks were formatted aside; the window's thread 0.30-0.45 s of
// CPU against 0.86-0.90 s). Its peak resident size is 223 MB (231 MB before
// the listing's full blocks gave back their unused room).
//
// With --once-detailed COUNT the program makes one detailed run of COUNT
// steps, waits for the listing's first paint and exits: run it under
// /usr/bin/time -v for the whole process's peak resident size.
//
// With --dialog COUNT it makes one plain run of COUNT steps and prints when
// its progress dialog showed and the longest time its bar stood still; with
// --dialog-cancel COUNT it also cancels the run after 2 s and prints how long
// the run took to end after the cancel.
//
// With --paired ROUNDS [STEPS] it measures the bare step loop and the plain
// window run of STEPS steps (10^6 by default) back to back, ROUNDS times, in
// wall and in the window thread's CPU time, and prints the median of the
// ratios of each pair: on a machine whose speed drifts, both sides of a pair
// see the same speed, which the fastest of each alone cannot promise.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QString>
#include <QTest>

#include "bench_support.h"
#include "core/run_params.h"
#include "shown_window.h"
#include "ui/listing/listing_view.h"
#include "ui/window/error_box.h"
#include "ui/window/uMain.h"

namespace {

using bench_support::ReportPerStep;

// Times the listing viewport's first paint with lines in it from Start(): the
// listing paints its first screen while a long run still goes. (The paint of
// the emptied listing that comes first does not count.)
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(const TListingView& listing) : listing_(listing) {}
    void Start() {
        paints = 0;
        clock_.start();
    }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint && listing_.LineCount() > 1 && paints++ == 0) {
            firstPaintSeconds = static_cast<double>(clock_.nsecsElapsed()) * 1e-9;
            linesAtFirstPaint = listing_.LineCount() - 1;
        }
        return false;
    }
    int paints = 0;
    double firstPaintSeconds = 0.0;
    std::size_t linesAtFirstPaint = 0;

private:
    const TListingView& listing_;
    QElapsedTimer clock_;
};

TfMain& Window() {
    static TfMain* window = [] {
        TfMain* w = ShowWindowOffscreen();
        QCoreApplication::processEvents();
        return w;
    }();
    return *window;
}

// The steps alone on arrays allocated once, as the run makes them.
void BM_StepLoop(benchmark::State& state) {
    const TRunParams params = bench_support::DefaultParams();
    bench_support::TArrays a;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        bench_support::StepLoop(params, a);
        benchmark::DoNotOptimize(a.X1[bench_support::kSteps].x);
        benchmark::ClobberMemory();
    }
    ReportPerStep(state);
}
BENCHMARK(BM_StepLoop)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The click to the handler's return: texts read, arrays allocated, steps,
// final block, extremes, three plots, images handed their rasters.
void BM_WindowPlainRun(benchmark::State& state) {
    TfMain& window = Window();
    window.ei->setText(QString::number(state.range(0)));
    window.cdat->setChecked(false);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        window.bOk->click();
    }
    QCoreApplication::processEvents();
    ReportPerStep(state, state.range(0));
}
BENCHMARK(BM_WindowPlainRun)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The click to the listing's first painted screen in a detailed run: from
// 0.1 s of run on the window repaints while the steps go on, so a long run
// shows its first lines long before it ends (whole_run_s: the click to the
// handler's return).
void BM_WindowDetailedRun(benchmark::State& state) {
    TfMain& window = Window();
    window.ei->setText(QString::number(state.range(0)));
    window.cdat->setChecked(true);
    TPaintCounter counter(*window.mmemo);
    window.mmemo->viewport()->installEventFilter(&counter);
    QElapsedTimer run;
    double runSeconds = 0.0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counter
        // The last run's lines go first, so that no paint of theirs counts.
        state.PauseTiming();
        window.mmemo->Clear();
        state.ResumeTiming();
        counter.Start();
        run.start();
        window.bOk->click();
        runSeconds = static_cast<double>(run.nsecsElapsed()) * 1e-9;
        // cppcheck-suppress knownConditionTrueFalse ; the paint comes from the event loop
        while (counter.paints == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state.SetIterationTime(counter.firstPaintSeconds);
    }
    state.counters["whole_run_s"] = runSeconds;
    state.counters["lines_at_first_paint"] = static_cast<double>(counter.linesAtFirstPaint);
    window.mmemo->viewport()->removeEventFilter(&counter);
    state.counters["lines"] = static_cast<double>(window.mmemo->LineCount() - 1);
    ReportPerStep(state, state.range(0));
}
BENCHMARK(BM_WindowDetailedRun)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(3);

// The fastest CPU and wall times of the step loop and the plain run, then
// their ratios.
void PrintSummary(const bench_support::TRatioReporter& reporter) {
    if (!reporter.HasRatio())
        return;
    std::printf(
        "fastest: step loop %.1f ms CPU %.1f ms wall; window run %.1f ms CPU %.1f ms "
        "wall\n",
        *reporter.FastestCpu("BM_StepLoop") * 1e3, *reporter.FastestWall("BM_StepLoop") * 1e3,
        *reporter.FastestCpu("BM_WindowPlainRun") * 1e3,
        *reporter.FastestWall("BM_WindowPlainRun") * 1e3);
    reporter.PrintRatio(true, 2);  // CPU at most 2 in one thread; wall at most 1.5
}

// One detailed run to the first paint, then the peak resident size as the
// kernel counts it.
int OnceDetailed(const char* count) {
    TfMain& window = Window();
    window.ei->setText(QString::fromLatin1(count));
    window.cdat->setChecked(true);
    TPaintCounter counter(*window.mmemo);
    window.mmemo->viewport()->installEventFilter(&counter);
    counter.Start();
    window.bOk->click();
    while (counter.paints == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.mmemo->viewport()->removeEventFilter(&counter);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("first paint at %.3f s with %zu lines; %zu lines, peak resident %ld MiB\n",
                counter.firstPaintSeconds, counter.linesAtFirstPaint, window.mmemo->LineCount() - 1,
                usage.ru_maxrss / 1024);
    return 0;
}

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The median and the range of a set of ratios.
void PrintRatios(const char* what, std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    std::printf(
        "window run / step loop, %s: median of pairs %.2f, from %.2f to %.2f (at most 1.5)\n", what,
        ratios[ratios.size() / 2], ratios.front(), ratios.back());
}

int Paired(const char* roundsText, const char* stepsText) {
    const int rounds = std::max(1, std::atoi(roundsText));
    const std::int32_t steps =
        stepsText == nullptr ? bench_support::kSteps : std::max(1, std::atoi(stepsText));
    TfMain& window = Window();
    window.ei->setText(QString::number(steps));
    window.cdat->setChecked(false);
    const TRunParams params = bench_support::DefaultParams();
    bench_support::TArrays a(steps);
    bench_support::StepLoop(params, a, steps);  // the arrays' pages in place, as in the benchmark
    window.bOk->click();
    QCoreApplication::processEvents();
    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    double fastestLoop = 1e9;
    double fastestRun = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const double w0 = Seconds(CLOCK_MONOTONIC);
        const double c0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        bench_support::StepLoop(params, a, steps);
        benchmark::DoNotOptimize(a.X1[steps].x);
        const double w1 = Seconds(CLOCK_MONOTONIC);
        const double c1 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        window.bOk->click();
        const double w2 = Seconds(CLOCK_MONOTONIC);
        const double c2 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        QCoreApplication::processEvents();
        wallRatios.push_back((w2 - w1) / (w1 - w0));
        cpuRatios.push_back((c2 - c1) / (c1 - c0));
        fastestLoop = std::min(fastestLoop, w1 - w0);
        fastestRun = std::min(fastestRun, w2 - w1);
    }
    std::printf(
        "%d pairs of %d steps: step loop fastest %.1f ms, window run fastest %.1f ms wall\n",
        rounds, steps, fastestLoop * 1e3, fastestRun * 1e3);
    // The wall time is the one the user waits: work handed to another core
    // leaves the window's thread CPU time, not the wait.
    PrintRatios("wall", wallRatios);
    PrintRatios("window thread CPU", cpuRatios);
    return 0;
}

// Watches the run's dialog: when it shows, each move of its bar, and a click
// on its cancel button once the run has gone on for cancelAfterMs.
class TDialogWatch : public QObject {
public:
    explicit TDialogWatch(qint64 cancelAfterMs) : cancelAfterMs_(cancelAfterMs) { clock.start(); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show && shownMs < 0) {
            shownMs = clock.elapsed();
            auto* bar = dialog->findChild<QProgressBar*>();
            QObject::connect(bar, &QProgressBar::valueChanged, this, [this, dialog] {
                moves.push_back(clock.elapsed());
                if (cancelMs < 0 && cancelAfterMs_ > 0 && clock.elapsed() >= cancelAfterMs_) {
                    cancelMs = clock.elapsed();
                    dialog->findChild<QPushButton*>()->click();
                }
            });
        }
        return false;
    }
    QElapsedTimer clock;
    qint64 shownMs = -1;
    qint64 cancelMs = -1;
    std::vector<qint64> moves;

private:
    qint64 cancelAfterMs_;
};

// A plain run of COUNT steps: when the dialog shows after the click, the
// longest wait between two moves of its bar, and, cancelled after 2 s, how
// long the run takes to end after the cancel.
int DialogTimes(const char* count, bool cancel) {
    TfMain& window = Window();
    window.ei->setText(QString::fromLatin1(count));
    window.cdat->setChecked(false);
    TDialogWatch watch(cancel ? 2000 : 0);
    QApplication::instance()->installEventFilter(&watch);
    watch.clock.restart();
    window.bOk->click();
    const qint64 endMs = watch.clock.elapsed();
    QApplication::instance()->removeEventFilter(&watch);
    qint64 longest = 0;
    qint64 last = watch.shownMs;
    for (const qint64 move : watch.moves) {
        longest = std::max(longest, move - last);
        last = move;
    }
    longest = std::max(longest, (watch.cancelMs >= 0 ? watch.cancelMs : endMs) - last);
    std::printf(
        "%s steps: dialog after %lld ms (at most 300), longest still bar %lld ms (at most 200), "
        "%zu moves, run ended at %lld ms",
        count, static_cast<long long>(watch.shownMs), static_cast<long long>(longest),
        watch.moves.size(), static_cast<long long>(endMs));
    if (watch.cancelMs >= 0)
        std::printf(", %lld ms after the cancel (at most 100)",
                    static_cast<long long>(endMs - watch.cancelMs));
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QApplication application(argc, argv);
    // The window takes its separator from Qt's locale; the C library's stays
    // "C", so benchmark flags and figures keep their decimal point.
    std::setlocale(LC_NUMERIC, "C");
    if (argc == 3 && std::strcmp(argv[1], "--once-detailed") == 0)
        return OnceDetailed(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--dialog") == 0)
        return DialogTimes(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "--dialog-cancel") == 0)
        return DialogTimes(argv[2], true);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--paired") == 0)
        return Paired(argv[2], argc == 4 ? argv[3] : nullptr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench_support::TRatioReporter reporter("BM_StepLoop", "BM_WindowPlainRun",
                                           "window run / step loop");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
