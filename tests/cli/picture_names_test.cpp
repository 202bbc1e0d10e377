// The names of the pictures written to one file (--diagram, --return-maps):
// an extension names the format the file gets, so one the picture is not
// written in is refused before any run instead of filled with PNG bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::ReadFile;
using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;
using vitrell_test::TScratchDir;
using vitrell_test::TTextPictures;

struct TPictureNameCase {
    std::string name;
    std::vector<std::string> args;  // {dir}: the scratch folder
    std::string err;                // empty: the picture is written to the last argument
};

std::string InDir(std::string text, const TScratchDir& dir) {
    const std::string mark = "{dir}";
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), dir.Path().string());
    return text;
}

// One thread: the sweep's runs stay on the test's, also under qemu.
const std::vector<std::string> kSweep = {"--separator", ".", "--steps", "100",
                                         "--jobs",      "1", "--sweep", "r=20:21:1"};
const std::vector<std::string> kChaos = {"--separator", ".", "--steps", "2000"};

std::vector<std::string> With(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

class CliPictureNames : public testing::TestWithParam<TPictureNameCase> {};

// The fault: --diagram d.svg and --return-maps rm.svg wrote PNG bytes under
// those names and exited 0.
TEST_P(CliPictureNames, AnExtensionThePictureIsNotWrittenInIsRefusedNotFilledWithPng) {
    const TPictureNameCase& row = GetParam();
    const TScratchDir dir;
    std::vector<std::string> args;
    for (const std::string& arg : row.args)
        args.push_back(InDir(arg, dir));
    TTextPictures pictures;
    const TCliOutcome outcome = RunCli(args, &pictures);
    if (!row.err.empty()) {
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, InDir(row.err, dir));
        // Refused before the run: nothing listed, nothing written.
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(dir.Names().empty());
        return;
    }
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadFile(args.back()).substr(0, 8), "picture ");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CliPictureNames,
    testing::Values(
        TPictureNameCase{"diagram_named_svg", With(kSweep, {"--diagram", "{dir}/d.svg"}),
                         "vitrell-cli: --diagram: '{dir}/d.svg' ends in .svg: this picture is "
                         "written as png only\n"},
        TPictureNameCase{"diagram_named_pdf", With(kSweep, {"--diagram", "{dir}/d.pdf"}),
                         "vitrell-cli: --diagram: '{dir}/d.pdf' ends in .pdf: this picture is "
                         "written as png only\n"},
        TPictureNameCase{"diagram_named_jpeg", With(kSweep, {"--diagram", "{dir}/d.jpg"}),
                         "vitrell-cli: --diagram: '{dir}/d.jpg' ends in .jpg: this picture is "
                         "written as png only\n"},
        TPictureNameCase{"diagram_named_svg_in_capitals",
                         With(kSweep, {"--diagram", "{dir}/D.SVG"}),
                         "vitrell-cli: --diagram: '{dir}/D.SVG' ends in .SVG: this picture is "
                         "written as png only\n"},
        TPictureNameCase{"diagram_named_png_then_svg",
                         With(kSweep, {"--diagram", "{dir}/d.png.svg"}),
                         "vitrell-cli: --diagram: '{dir}/d.png.svg' ends in .svg: this picture "
                         "is written as png only\n"},
        TPictureNameCase{"diagram_lyapunov_named_svg",
                         With(kSweep, {"--lyapunov", "--diagram", "{dir}/d.svg"}),
                         "vitrell-cli: --diagram: '{dir}/d.svg' ends in .svg: this picture is "
                         "written as png only\n"},
        TPictureNameCase{"return_maps_named_svg", With(kChaos, {"--return-maps", "{dir}/rm.svg"}),
                         "vitrell-cli: --return-maps: '{dir}/rm.svg' ends in .svg: this picture "
                         "is written as png only\n"},
        TPictureNameCase{"return_maps_named_pdf", With(kChaos, {"--return-maps", "{dir}/rm.pdf"}),
                         "vitrell-cli: --return-maps: '{dir}/rm.pdf' ends in .pdf: this picture "
                         "is written as png only\n"},
        TPictureNameCase{"diagram_named_png", With(kSweep, {"--diagram", "{dir}/d.png"}), ""},
        TPictureNameCase{"diagram_named_png_in_capitals",
                         With(kSweep, {"--diagram", "{dir}/D.PNG"}), ""},
        // A device or FIFO has no extension; neither has a name given bare.
        TPictureNameCase{"diagram_without_an_extension",
                         With(kSweep, {"--diagram", "{dir}/diagram"}), ""},
        TPictureNameCase{"return_maps_named_png", With(kChaos, {"--return-maps", "{dir}/rm.png"}),
                         ""}),
    vitrell_test::TRowName{});

}  // namespace
