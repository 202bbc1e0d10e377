// The explorer opened through the window, offscreen, after a plain run of
// 10^6 steps: the run made again for its samples, the copy, the window and
// its first paint of the view opened. Beside it, the window's run alone, in
// the same process, for the ratio.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "shown_window.h"
#include "ui/explorer/explorer_link.h"
#include "ui/explorer/explorer_view.h"
#include "ui/explorer/explorer_window.h"
#include "ui/window/error_box.h"
#include "ui/window/uMain.h"

namespace {

TfMain& Window() {
    static TfMain* window = [] {
        TfMain* w = ShowWindowOffscreen();
        w->ei->setText(QStringLiteral("1000000"));
        w->cdat->setChecked(false);
        w->bOk->click();
        QCoreApplication::processEvents();
        return w;
    }();
    return *window;
}

void BM_WindowRun(benchmark::State& state) {
    TfMain& window = Window();
    for (auto _ : state)
        window.bOk->click();
}
BENCHMARK(BM_WindowRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// Opening to the first paint of the view, then closing (not timed).
void BM_OpenExplorer(benchmark::State& state) {
    TfMain& window = Window();
    for (auto _ : state) {
        window.ExploreClick(1);
        TExplorerWindow* explorer = window.Explorer().Window();
        explorer->View(1)->repaint();
        state.PauseTiming();
        explorer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenExplorer)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The start texts are written with ",": the window reads them in a "," locale.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
