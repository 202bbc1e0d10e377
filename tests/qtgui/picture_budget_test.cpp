// A picture asks the memory budget for every buffer before making it, and
// tells its progress between the pieces of its drawing and its writes: a
// picture beyond the budget ends as "Out of memory." before the buffer that
// does not fit, and a progress that throws (a cancel) ends it there.
#include "qtgui/picture_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QBuffer>
#include <QByteArray>

#include "core/exceptions.h"
#include "qtgui/picture_export.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A fixed budget: what it grants is gone for good, as memory made and kept.
struct TFixedBudget {
    explicit TFixedBudget(std::uint64_t bytes) : left(bytes) {}
    TFitsInMemory Fits() {
        return [this](std::uint64_t bytes) {
            asked.push_back(bytes);
            if (bytes > left)
                return false;
            left -= bytes;
            return true;
        };
    }
    std::uint64_t left;
    std::vector<std::uint64_t> asked;
};

// A curve of many points that no merging takes away: a walk that turns at
// every point, in pieces as the views hand them over.
void DrawLongCurve(TSurface& surface, std::int64_t points) {
    std::vector<TPoint> piece;
    surface.MoveTo(10, 10);
    for (std::int64_t k = 0; k < points;) {
        piece.clear();
        for (int i = 0; i < 4096 && k < points; ++i, ++k) {
            const auto x = static_cast<std::int32_t>((k * 7919) % (surface.Width() - 20) + 10);
            const auto y = static_cast<std::int32_t>((k * 104729) % (surface.Height() - 20) + 10);
            piece.push_back({x, y});
        }
        surface.PolylineTo(piece, clBlue, TPolylineHint::kAnyCourse);
    }
}

TEST(PictureBudget, PictureBeyondTheBudgetIsOutOfMemoryBeforeItsBuffers) {
    struct TCase {
        const char* name;
        TPictureFormat format;
        std::int32_t side;
        std::int64_t points;
        std::uint64_t budget;
        bool drawn;  // whether the drawing starts before the refusal
    };
    const TCase cases[] = {
        // 256 MB of raster at 8000 x 8000 in 64 MB: refused before the raster.
        {"png_raster_at_8000", TPictureFormat::kPng, 8000, 1000, 64 * kMiB, false},
        // The raster fits, its copy for the encoder does not.
        {"png_copy_for_the_encoder", TPictureFormat::kPng, 2000, 1000, 20 * kMiB, true},
        // 10^6 points painted want some 64 MB of Qt's buffers.
        {"svg_points", TPictureFormat::kSvg, 2000, 1000000, 16 * kMiB, true},
        {"pdf_points", TPictureFormat::kPdf, 2000, 1000000, 16 * kMiB, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFixedBudget budget(c.budget);
        bool drawn = false;
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        EXPECT_THROW(WritePicture(c.format, c.side, c.side,
                                  [&](TSurface& surface) {
                                      drawn = true;
                                      DrawLongCurve(surface, c.points);
                                  },
                                  out, {budget.Fits(), {}}),
                     EOutOfMemory);
        EXPECT_EQ(drawn, c.drawn);
        ASSERT_FALSE(budget.asked.empty());
        if (c.format == TPictureFormat::kPng) {
            EXPECT_EQ(budget.asked.front(), RasterBytes(c.side, c.side));
        }
    }
}

TEST(PictureBudget, PictureWithinTheBudgetIsWritten) {
    for (const TPictureFormat format :
         {TPictureFormat::kPng, TPictureFormat::kSvg, TPictureFormat::kPdf}) {
        SCOPED_TRACE(PictureExtension(format));
        TFixedBudget budget(256 * kMiB);
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        WritePicture(format, 400, 300, [](TSurface& surface) { DrawLongCurve(surface, 100000); },
                     out, {budget.Fits(), {}});
        EXPECT_GT(bytes.size(), 100);
        EXPECT_FALSE(budget.asked.empty());
    }
}

TEST(PictureBudget, BudgetBufferRefusesGrowthBeyondTheBudget) {
    TFixedBudget budget(3 * kMiB);
    TBudgetBuffer buffer(budget.Fits());
    const QByteArray block(512 * 1024, 'x');
    qint64 written = 0;
    while (buffer.write(block) == block.size())
        written += block.size();
    EXPECT_TRUE(buffer.Refused());
    EXPECT_EQ(buffer.Bytes().size(), written);
    EXPECT_GE(written, qint64{1} << 20);
    EXPECT_LE(static_cast<std::uint64_t>(written), 3 * kMiB);
}

// A long export's progress: points as the drawing goes, then bytes as the
// picture goes out; what the progress throws ends the picture there.
TEST(PictureBudget, ProgressToldAsThePictureGoesAndItsThrowEndsIt) {
    for (const TPictureFormat format :
         {TPictureFormat::kPng, TPictureFormat::kSvg, TPictureFormat::kPdf}) {
        SCOPED_TRACE(PictureExtension(format));
        std::vector<TPictureReach> told;
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        WritePicture(format, 400, 300, [](TSurface& surface) { DrawLongCurve(surface, 100000); },
                     out, {{}, [&](const TPictureReach& reach) { told.push_back(reach); }});
        ASSERT_GT(told.size(), 20U);
        // A PDF's header goes out as its painter starts, before any point.
        const auto drawing = std::find_if(told.begin(), told.end(),
                                          [](const TPictureReach& r) { return r.points > 0; });
        ASSERT_NE(drawing, told.end());
        EXPECT_EQ(drawing->points, 4096);
        for (std::size_t i = 1; i < told.size(); ++i) {
            EXPECT_GE(told[i].points, told[i - 1].points);
            EXPECT_GE(told[i].bytes, told[i - 1].bytes);
        }
        EXPECT_EQ(told.back().points, 100000);
        EXPECT_GT(told.back().bytes, 0);

        // Cancelled at the tenth piece: the drawing goes no further.
        std::int64_t reached = 0;
        QByteArray cut;
        QBuffer cutOut(&cut);
        cutOut.open(QIODevice::WriteOnly);
        EXPECT_THROW(WritePicture(format, 400, 300,
                                  [](TSurface& surface) { DrawLongCurve(surface, 100000); }, cutOut,
                                  {{},
                                   [&](const TPictureReach& reach) {
                                       reached = reach.points;
                                       if (reach.points >= 10 * 4096)
                                           throw ERunCancelled();
                                   }}),
                     ERunCancelled);
        EXPECT_EQ(reached, 10 * 4096);
    }
}

}  // namespace
