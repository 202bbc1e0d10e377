// vitrell-cli's pictures drawn by Qt within a small budget: a picture whose
// buffers do not fit is a run that failed with "Out of memory.", with no
// file and no temporary file left, instead of a process the kernel kills.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/qt_pictures.h"
#include "core/trajectory.h"
#include "tests/cli/cli_test_support.h"

namespace {

using vitrell_test::ReadStream;
using vitrell_test::TCliOutcome;
using vitrell_test::TestPlatform;
using vitrell_test::TScratchDir;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::int32_t kSteps = 1000000;

// What it grants is gone for good, as memory made and kept.
TFitsInMemory FixedBudget(std::uint64_t bytes) {
    auto left = std::make_shared<std::uint64_t>(bytes);
    return [left](std::uint64_t asked) {
        if (asked > *left)
            return false;
        *left -= asked;
        return true;
    };
}

TCliOutcome RunWithin(const std::vector<std::string>& args, const TFitsInMemory& fits) {
    TQtPictureWriter pictures(fits);
    TCliPlatform platform = TestPlatform(&pictures);
    platform.fits = fits;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = CliMain(args, platform, out, err);
    return {status, ReadStream(out), ReadStream(err)};
}

TEST(CliPictureBudget, PicturesBeyondTheBudgetAreOutOfMemoryWithNoFileLeft) {
    struct TCase {
        const char* name;
        std::vector<std::string> options;
        std::uint64_t budget;
    };
    // The run's arrays fit in each budget: what does not is the picture's.
    const std::uint64_t run = TrajectoryBytes(kSteps);
    const TCase cases[] = {
        // Three rasters of 256 MB.
        {"plots_size_8000", {"--plots-size", "8000x8000"}, run + 64 * kMiB},
        // The scene's 12 MB of floats, beside plots of one pixel.
        {"view3d_scene", {"--plots-size", "1x1", "--view3d", "30,20"}, run + 4 * kMiB},
        // The vectors' buffers: millions of points merged.
        {"svg_vectors", {"--format", "svg"}, run + 16 * kMiB},
        {"pdf_vectors", {"--format", "pdf"}, run + 16 * kMiB},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TScratchDir scratch;
        const std::string plots = (scratch.Path() / "p").string();
        std::vector<std::string> args = {"--separator",          ".",       "--steps",
                                         std::to_string(kSteps), "--plots", plots};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const TCliOutcome outcome = RunWithin(args, FixedBudget(c.budget));
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "Out of memory.\n");
        // Neither a picture nor a temporary file, nor the folder made for them.
        EXPECT_TRUE(scratch.Names().empty()) << scratch.Names().front();
    }
}

TEST(CliPictureBudget, PicturesWithinTheBudgetAreWritten) {
    TScratchDir scratch;
    const std::string plots = (scratch.Path() / "p").string();
    const TCliOutcome outcome = RunWithin({"--separator", ".", "--steps", "20000", "--plots", plots,
                                           "--view3d", "30,20", "--format", "svg"},
                                          FixedBudget(512 * kMiB));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(std::filesystem::exists(scratch.Path() / "p" / "xyz.svg"));
}

}  // namespace
