// How long the listing area takes from the first appended line of a detailed
// run to its first painted screen: the lines alone (500,016 and 5,000,016, as
// runs of 10^5 and 10^6 steps write), and whole detailed runs into it; the
// same lines through Qt's QPlainTextEdit, the widget this area replaces; and
// typing, undo and copying in a long listing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/decimal_separator.h"
#include "present/plots/row_rasters.h"
#include "run/run_calculation.h"
#include "ui/listing/listing_view.h"
#include "ui/listing/view_listing.h"

namespace {

// Counts paints, so that the clock stops at the first one.
class TCountingView : public TListingView {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        TListingView::paintEvent(e);
    }
};

// Shown offscreen at the size of the window's listing, with its font.
TCountingView& View() {
    static TCountingView* view = [] {
        auto* v = new TCountingView;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        v->setFont(font);
        v->resize(345, 177);
        v->show();
        if (!QTest::qWaitForWindowExposed(v))
            std::fprintf(stderr, "the listing was never shown\n");
        return v;
    }();
    return *view;
}

void WaitForFirstPaint(const TCountingView& view) {
    while (view.paints == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The lines of a detailed run of `steps` steps, in its shape: the opening
// block, five lines per step, the final block and the summary.
void AppendRunLikeLines(TListing& listing, std::size_t steps) {
    char line[64];
    listing.Append("X1.x [ 0 ]= 0,1");
    listing.Append("X1.t [ 0 ]= 0");
    listing.Append(" ");
    auto block = [&](std::size_t k, const char* timePrefix) {
        std::snprintf(line, sizeof line, "X1.x [ %zu ]= 4,96650248938901", k);
        listing.Append(line);
        std::snprintf(line, sizeof line, "X2.x [ %zu ]= -8,33416779155454", k);
        listing.Append(line);
        std::snprintf(line, sizeof line, "X3.x [ %zu ]= 16,0284253307036", k);
        listing.Append(line);
        std::snprintf(line, sizeof line, "%s[ %zu ]= 10,5", timePrefix, k);
        listing.Append(line);
        listing.Append(" ");
    };
    for (std::size_t k = 1; k <= steps; ++k)
        block(k, "X.t ");
    block(steps, "X.t  ");
    for (const char* summary :
         {"Max( X1[i].X )= 19,5", "Min ( X1[i].X )= -17,2", "", "Max( X2[i].X )= 26,9",
          "Min ( X2[i].X )= -23,7", "", "Max( X3[i].X )= 47,1", "Min ( X3[i].X )= 0,1"})
        listing.Append(summary);
}

void BM_AppendLinesToFirstPaint(benchmark::State& state) {
    const auto steps = static_cast<std::size_t>(state.range(0));
    TCountingView& view = View();
    TViewListing listing(view);
    for (auto _ : state) {
        listing.Clear();
        QCoreApplication::processEvents();
        view.paints = 0;
        AppendRunLikeLines(listing, steps);
        WaitForFirstPaint(view);
    }
    state.counters["lines"] = static_cast<double>(view.LineCount() - 1);
}
// 10^5 and 10^6 steps: 500,016 and 5,000,016 lines.
BENCHMARK(BM_AppendLinesToFirstPaint)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// QPlainTextEdit counting its paints, with the run's lines appended as its
// own appendPlainText adds them.
class TCountingPlainEdit : public QPlainTextEdit {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        QPlainTextEdit::paintEvent(e);
    }
};

class TPlainEditListing : public TListing {
public:
    explicit TPlainEditListing(QPlainTextEdit& edit) : edit_(edit) {}
    void Clear() override { edit_.clear(); }
    void Append(std::string_view line) override {
        edit_.appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
    }

private:
    QPlainTextEdit& edit_;
};

// Only 10^5 steps: 10^6 takes QPlainTextEdit minutes and gigabytes.
void BM_PlainTextEditToFirstPaint(benchmark::State& state) {
    const auto steps = static_cast<std::size_t>(state.range(0));
    TCountingPlainEdit edit;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    edit.setFont(font);
    edit.resize(345, 177);
    edit.show();
    if (!QTest::qWaitForWindowExposed(&edit))
        std::fprintf(stderr, "the text edit was never shown\n");
    TPlainEditListing listing(edit);
    for (auto _ : state) {
        listing.Clear();
        QCoreApplication::processEvents();
        edit.paints = 0;
        AppendRunLikeLines(listing, steps);
        while (edit.paints == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    state.counters["lines"] = static_cast<double>(edit.blockCount());
}
BENCHMARK(BM_PlainTextEditToFirstPaint)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_DetailedRunToFirstPaint(benchmark::State& state) {
    TCountingView& view = View();
    TViewListing listing(view);
    TRowRasters plots;
    const TFixedSeparator comma(",");
    const TRunTexts texts{
        std::to_string(state.range(0)), "10", "28", "3", "0,007", "0,1", "0,1", "0,1"};
    for (auto _ : state) {
        view.paints = 0;
        RunCalculation(
            texts, [] { return true; }, comma, listing, plots.Surfaces());
        WaitForFirstPaint(view);
    }
    state.counters["lines"] = static_cast<double>(view.LineCount() - 1);
}
BENCHMARK(BM_DetailedRunToFirstPaint)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A listing of a detailed run of 10^6 steps, filled once for the edit cases.
TCountingView& LongListing() {
    static TCountingView& view = []() -> TCountingView& {
        TCountingView& v = View();
        TViewListing listing(v);
        listing.Clear();
        AppendRunLikeLines(listing, 1000000);
        WaitForFirstPaint(v);
        return v;
    }();
    return view;
}

// One key typed in the middle of 5,000,016 lines and taken back by Backspace.
// cppcheck-suppress constParameterCallback
void BM_TypeInTheMiddleOfALongListing(benchmark::State& state) {
    TCountingView& view = LongListing();
    for (auto _ : state) {
        view.SetCaretPos({2500000, 5});
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::keyClick(&view, Qt::Key_Backspace);
    }
}
BENCHMARK(BM_TypeInTheMiddleOfALongListing)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ctrl+A and Ctrl+C over 5,000,016 lines: the whole text onto the clipboard.
void BM_CopyALongListing(benchmark::State& state) {
    TCountingView& view = LongListing();
    for (auto _ : state) {
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    }
    state.counters["units"] = static_cast<double>(QGuiApplication::clipboard()->text().size());
    QGuiApplication::clipboard()->clear();
}
BENCHMARK(BM_CopyALongListing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Ctrl+A, one typed key and Ctrl+Z over 5,000,016 lines: the whole listing
// replaced by the key and brought back by undo.
void BM_TypeOverALongListingAndUndo(benchmark::State& state) {
    TCountingView& view = LongListing();
    for (auto _ : state) {
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&view, QStringLiteral("x"));
        QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    }
    state.counters["lines"] = static_cast<double>(view.LineCount() - 1);
}
BENCHMARK(BM_TypeOverALongListingAndUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
