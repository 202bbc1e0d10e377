// A run's pointer and its failures in the window: the busy pointer is up while
// a long run computes and back before the error box of a failed one, and a
// listing that cannot grow mid-run ends the run in the box with every line
// written before it kept.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include "core/decimal_separator.h"
#include "present/plots/row_rasters.h"
#include "run/run_calculation.h"
#include "tests/support/rows.h"
#include "tests/ui/ui_test_support.h"
#include "ui/listing/view_listing.h"
#include "ui/window/busy_cursor.h"

namespace {

using vitrell_test::PrintTo;

// The override cursor's shape, or -1 when none is set.
int OverrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor == nullptr ? -1 : static_cast<int>(cursor->shape());
}

// A run by the count in ei and the text in ef2, and how it ends.
struct TCursorCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    const char* steps;
    const char* y0;
    const char* shown;  // the box text, empty for a run that completes
    bool detailed;
    // Whether the run is long enough that the pointer is sent to the screen
    // before it: then a timer queued before the click fires inside the run.
    bool flushed;
};

const TCursorCase kCursorCases[] = {
    {"short_run", "1500", "0,1", "", false, false},
    {"long_plain_run", "1000000", "0,1", "", false, true},
    {"long_detailed_run", "130000", "0,1", "", true, true},
    {"arrays_beyond_memory", "2147483647", "0,1", "Out of memory.", false, true},
    {"arrays_beyond_memory_detailed", "2147483647", "0,1", "Out of memory.", true, true},
    {"wrapped_count", "4294967295", "0,1", "", false, false},
    {"text_that_does_not_convert", "1000000", "abc", "'abc' is not a valid floating point value.",
     false, true},
    {"count_that_does_not_convert", "x", "0,1", "'x' is not a valid floating point value.", false,
     false},
};

class TBusyPointer : public ::testing::TestWithParam<TCursorCase> {
protected:
    void SetUp() override {
        SetErrorSink([this](const QString& text) {
            shown.append(text);
            shapeAtBox.push_back(OverrideShape());
        });
        window = ShowWindow();
        // 1 GiB: the counts beyond it are refused the same on any machine.
        window->SetRunBudget([](std::uint64_t bytes) { return bytes <= (std::uint64_t{1} << 30); });
    }
    void TearDown() override { SetErrorSink({}); }

    std::unique_ptr<TfMain> window;
    QStringList shown;
    std::vector<int> shapeAtBox;
};

TEST_P(TBusyPointer, IsUpDuringTheRunAndBackBeforeTheBox) {
    const TCursorCase& row = GetParam();
    window->ei->setText(QString::fromUtf8(row.steps));
    window->ef2->setText(QString::fromUtf8(row.y0));
    window->cdat->setChecked(row.detailed);
    ASSERT_EQ(OverrideShape(), -1);

    // Fires at the first pass of the event loop: inside the run when the
    // pointer is flushed, after the click otherwise.
    int shapeInTimer = -2;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { shapeInTimer = OverrideShape(); });
    timer.start(0);
    QElapsedTimer clock;
    clock.start();
    // The handler itself: the posted click would meet the timer first.
    window->bOkClick();
    const qint64 runMs = clock.elapsed();
    const bool firedInRun = shapeInTimer != -2;
    QCoreApplication::processEvents();
    // A run looks at its events from 50 ms on; a loaded machine can stretch
    // even the short run that far, and then what it shows is not this row's.
    if (!row.flushed && runMs >= 50)
        GTEST_SKIP() << "the short run took " << runMs << " ms on this machine";

    EXPECT_EQ(firedInRun, row.flushed);
    EXPECT_EQ(shapeInTimer, row.flushed ? static_cast<int>(Qt::WaitCursor) : -1);
    EXPECT_EQ(OverrideShape(), -1);
    if (row.shown[0] == '\0') {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral("|")).toStdString();
    } else {
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(row.shown)});
        EXPECT_EQ(shapeAtBox, std::vector<int>{-1});
    }

    // The window goes on: the default run after any of them.
    window->ei->setText(QStringLiteral("1500"));
    window->ef2->setText(QStringLiteral("0,1"));
    window->cdat->setChecked(false);
    ClickButton(window->bOk);
    EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
    EXPECT_EQ(OverrideShape(), -1);
}

INSTANTIATE_TEST_SUITE_P(RunSafety, TBusyPointer, ::testing::ValuesIn(kCursorCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Counts at the edges of the flush: the detailed flag lowers the count from
// which a run is long.
struct TMomentCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    const char* steps;
    bool detailed;
    bool long_;
};

const TMomentCase kMomentCases[] = {
    {"plain_below", "999999", false, false},   {"plain_at", "1000000", false, true},
    {"detailed_below", "129999", true, false}, {"detailed_at", "130000", true, true},
    {"negative", "-5", true, false},           {"wrapped_to_one", "4294967297", true, false},
    {"largest", "2147483647", false, true},    {"fraction", "130000,9", true, true},
    {"not_a_number", "abc", true, false},
};

class TRunMoment : public ::testing::TestWithParam<TMomentCase> {};

TEST_P(TRunMoment, ByTheConvertedCount) {
    const TMomentCase& row = GetParam();
    EXPECT_EQ(RunTakesAMoment(row.steps, ",", row.detailed), row.long_);
}

INSTANTIATE_TEST_SUITE_P(RunSafety, TRunMoment, ::testing::ValuesIn(kMomentCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A detailed run into the listing area whose storage may grow only so much.
struct TRefusedCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    std::uint64_t budget;  // bytes the listing may add
};

const TRefusedCase kRefusedCases[] = {
    {"at_the_first_block", 0},
    {"after_some_blocks", 400000},
    {"after_many_blocks", 3000000},
};

class TListingRefusesMidRun : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(TListingRefusesMidRun, TheBoxSaysOutOfMemoryAndTheLinesStay) {
    TListingView view;
    std::uint64_t left = GetParam().budget;
    TViewListing listing(view, [&](std::uint64_t bytes) {
        if (bytes > left)
            return false;
        left -= bytes;
        return true;
    });
    // The same run into a listing without limit, for the lines expected.
    TRecordingListing full;
    TRowRasters plots;
    const TFixedSeparator comma(",");
    const TRunTexts texts{"100000", "10", "28", "3", "0,007", "0,1", "0,1", "0,1"};
    const TDetailedQuery detailed = [] { return true; };
    RunCalculation(texts, detailed, comma, full, plots.Surfaces());
    ASSERT_EQ(full.lines.size(), 500016u);

    QStringList shown;
    SetErrorSink([&](const QString& text) { shown.append(text); });
    ShowFailures([&] { RunCalculation(texts, detailed, comma, listing, plots.Surfaces()); });
    SetErrorSink({});

    EXPECT_EQ(shown, QStringList{QStringLiteral("Out of memory.")});
    const std::size_t kept = view.LineCount() - 1;
    EXPECT_LT(kept, full.lines.size());
    if (GetParam().budget > 0) {
        EXPECT_GT(kept, 1000u);
    }
    for (std::size_t i = 0; i < kept; ++i) {
        if (view.LineText(i) != QString::fromStdString(full.lines[i])) {
            ADD_FAILURE() << "line " << i << ": " << view.LineText(i).toStdString();
            break;
        }
    }
    EXPECT_EQ(view.LineText(kept), QString());
}

INSTANTIATE_TEST_SUITE_P(RunSafety, TListingRefusesMidRun, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
