// What the program does with each kind of path it is asked to write: a link
// is followed, a device or FIFO is written into, and neither is ever replaced
// by a regular file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

namespace fs = std::filesystem;

using vitrell_test::PrintTo;

using vitrell_test::ReadFile;
using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;
using vitrell_test::TScratchDir;
using vitrell_test::TTextPictures;

// The newline belongs to the header, so comparing this many leading bytes also proves that the
// first line ends there.
const std::string kCsvHeader = "step,t,x,y,z\n";

// What a path is, as lstat and readlink tell: a run must leave it so.
std::string Kind(const fs::path& path) {
    // The result is a plain string, so a mismatch prints readably, and for a link it includes the
    // target: a link pointed elsewhere differs just as one replaced by a file does.
    struct stat st {};
    // lstat looks at the link itself. stat would follow it and report the target, and a replaced
    // link could go unnoticed.
    if (lstat(path.c_str(), &st) != 0)
        return "missing";
    // read_symlink returns the stored text without resolving it, so this works for a link whose
    // target does not exist yet.
    if (S_ISLNK(st.st_mode))
        return "link to " + fs::read_symlink(path).string();
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISCHR(st.st_mode))
        return "character device";
    if (S_ISDIR(st.st_mode))
        return "folder";
    // Whatever matched none of the tests above ends up here.
    return "regular file";
}

// {out} in an argument or the expected message stands for the scratch
// folder's "out".
std::string WithOut(std::string text, const fs::path& out) {
    const std::string mark = "{out}";
    // Each search starts again from the beginning, so the folder's path must not contain the mark
    // itself or the loop would not end. "{out}/xy.png" becomes the scratch path followed by
    // "/xy.png".
    for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
        text.replace(at, mark.size(), out.string());
    return text;
}

// One path set up in a certain way, the command that writes to it, and what must be true
// afterwards. The texts in args and err may hold {out}, because the scratch folder is known only
// once the test runs.
struct TTargetCase {
    std::string name;
    // Makes "out" (and what it leads to) in the scratch folder.
    std::function<void(const fs::path& dir)> make;
    std::vector<std::string> args;
    int status;
    // The whole of the error stream, compared exactly, so an empty text demands that nothing was
    // written there.
    std::string err;
    // A file, relative to the scratch folder, that must now start with want.
    std::string written;
    // Just the beginning of the file is compared. Both fields are empty where there is no file to
    // read back, as with a device.
    std::string want;
};

class CliOutputTargets : public testing::TestWithParam<TTargetCase> {};

TEST_P(CliOutputTargets, AreWrittenThroughAndNeverReplaced) {
    const TTargetCase& row = GetParam();
    const TScratchDir dir;
    const fs::path out = dir.Path() / "out";
    // The path must be in place before its kind is noted, and the kind noted before the run, or
    // there would be nothing to compare with.
    row.make(dir.Path());
    const std::string before = Kind(out);
    std::vector<std::string> args;
    for (const std::string& arg : row.args)
        args.push_back(WithOut(arg, out));
    // Without a picture writer --plots and --diagram would be refused and never reach the paths
    // under test. This one writes a line of text through the same file object, so write errors
    // still come from the device.
    TTextPictures pictures;
    const TCliOutcome outcome = RunCli(args, &pictures);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.err, WithOut(row.err, out));
    EXPECT_EQ(Kind(out), before);
    if (!row.written.empty()) {
        // A file shorter than the wanted text gives a shorter substr and a missing one reads as
        // empty, so both fail here without throwing.
        EXPECT_EQ(ReadFile(dir.Path() / row.written).substr(0, row.want.size()), row.want);
    }
    // No temporary file is left beside the link or its target.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
}

// A relative target is resolved from the folder that holds the link, so "run.csv" means the file
// beside "out", whatever the working directory is.
void LinkOut(const fs::path& dir, const fs::path& to) {
    fs::create_symlink(to, dir / "out");
}

// /dev/null accepts everything and /dev/full fails each write with ENOSPC, which gives a full disk
// without filling one. The messages name the path as typed and not the device behind the link. One
// row links by a relative path and one by an absolute path, so both kinds of target are followed.
INSTANTIATE_TEST_SUITE_P(
    Rows, CliOutputTargets,
    testing::Values(TTargetCase{"link_to_a_regular_file_replaces_that_file",
                                [](const fs::path& dir) {
                                    // The temporary stream closes at the end of this statement, so
                                    // the old text is on disk before the run starts and the header
                                    // must have taken its place.
                                    std::ofstream(dir / "run.csv") << "old\n";
                                    LinkOut(dir, "run.csv");
                                },
                                {"--steps", "3", "--trajectory", "{out}"},
                                0,
                                "",
                                "run.csv",
                                kCsvHeader},
                    TTargetCase{"link_to_a_missing_file_makes_that_file",
                                [](const fs::path& dir) { LinkOut(dir, dir / "new.csv"); },
                                {"--steps", "3", "--trajectory", "{out}"},
                                0,
                                "",
                                "new.csv",
                                kCsvHeader},
                    TTargetCase{"link_to_dev_null_takes_the_trajectory",
                                [](const fs::path& dir) { LinkOut(dir, "/dev/null"); },
                                {"--steps", "3", "--trajectory", "{out}"},
                                0,
                                "",
                                "",
                                ""},
                    TTargetCase{"link_to_dev_full_is_a_full_disk",
                                [](const fs::path& dir) { LinkOut(dir, "/dev/full"); },
                                {"--steps", "3", "--trajectory", "{out}"},
                                2,
                                "vitrell-cli: cannot write {out}: No space left on device\n",
                                "",
                                ""},
                    TTargetCase{"plots_link_to_dev_full_is_a_full_disk",
                                [](const fs::path& dir) {
                                    // Here "out" is a real folder and the link sits inside it,
                                    // under the name of one of the pictures that --plots writes.
                                    fs::create_directory(dir / "out");
                                    fs::create_symlink("/dev/full", dir / "out" / "xy.png");
                                },
                                {"--steps", "3", "--plots", "{out}"},
                                2,
                                "vitrell-cli: cannot write {out}/xy.png: No space left on device\n",
                                "",
                                ""},
                    TTargetCase{"diagram_link_to_dev_full_is_a_full_disk",
                                [](const fs::path& dir) { LinkOut(dir, "/dev/full"); },
                                {"--sweep", "steps=1:2:1", "--jobs", "1", "--diagram", "{out}"},
                                2,
                                "vitrell-cli: cannot write {out}: No space left on device\n",
                                "",
                                ""}),
    vitrell_test::TRowName{});

// There is no status or expected file here, because each row ends with status 2 and leaves the
// scratch folder as it was.
struct TRefusedPathCase {
    std::string name;
    std::vector<std::string> args;  // {out}: a folder in the scratch folder
    std::string err;
};

class CliOutputPathsRefused : public testing::TestWithParam<TRefusedPathCase> {};

// Refused before the run: nothing listed, nothing written anywhere.
TEST_P(CliOutputPathsRefused, BeforeTheRunWithTheReason) {
    const TRefusedPathCase& row = GetParam();
    const TScratchDir dir;
    const fs::path out = dir.Path() / "out";
    // Unlike in the suite above, "out" is a folder. "file" beside it serves as a path component
    // that is no folder, and its text shows whether anything wrote to it.
    fs::create_directory(out);
    std::ofstream(dir.Path() / "file") << "kept\n";
    std::vector<std::string> args;
    for (const std::string& arg : row.args)
        args.push_back(WithOut(arg, out));
    TTextPictures pictures;
    const TCliOutcome outcome = RunCli(args, &pictures);
    EXPECT_EQ(outcome.status, 2);
    // The listing goes to this stream, so an empty one shows that the refusal came before the run
    // had printed anything.
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, WithOut(row.err, out));
    // Names() is sorted, so the order is fixed. The extra parentheses keep the macro from
    // splitting the braced list at its comma.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"file", "out"}));
    // Folders that --plots had already made inside "out" must be gone again when a later step
    // fails.
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_EQ(ReadFile(dir.Path() / "file"), "kept\n");
    // An empty folder name joined with "/time.png" would land in the root folder, so that is where
    // stray pictures are looked for.
    for (const char* name : {"/time.png", "/xy.png", "/zy.png"})
        EXPECT_FALSE(fs::exists(name)) << name;
}

// The reasons are the system's own error texts. "{out}/../file" climbs from the folder back to the
// scratch folder and reaches the regular file. A name of 300 bytes is over the 255 that common
// Linux file systems allow, so in that row "new" can be made and the folder below it cannot. In
// the row with --section, the folders for --plots can be made and the missing parent of s.csv is
// what stops the run.
INSTANTIATE_TEST_SUITE_P(
    Rows, CliOutputPathsRefused,
    testing::Values(
        TRefusedPathCase{"plots_into_an_empty_name",
                         {"--plots", ""},
                         "vitrell-cli: --plots: the folder's name is empty\n"},
        TRefusedPathCase{"trajectory_to_an_empty_name",
                         {"--trajectory", ""},
                         "vitrell-cli: --trajectory: the file's name is empty\n"},
        TRefusedPathCase{"diagram_to_an_empty_name",
                         {"--sweep", "r=1:2:1", "--diagram", ""},
                         "vitrell-cli: --diagram: the file's name is empty\n"},
        TRefusedPathCase{"record_to_an_empty_name",
                         {"--sweep", "r=1:2:1", "--out", ""},
                         "vitrell-cli: --out: the file's name is empty\n"},
        TRefusedPathCase{"record_to_a_folder",
                         {"--sweep", "r=1:2:1", "--out", "{out}"},
                         "vitrell-cli: cannot write {out}: Is a directory\n"},
        TRefusedPathCase{"trajectory_to_a_folder",
                         {"--trajectory", "{out}"},
                         "vitrell-cli: cannot write {out}: Is a directory\n"},
        TRefusedPathCase{"trajectory_to_the_root_folder",
                         {"--trajectory", "/"},
                         "vitrell-cli: cannot write /: Is a directory\n"},
        TRefusedPathCase{"trajectory_below_a_file",
                         {"--trajectory", "{out}/../file/run.csv"},
                         "vitrell-cli: cannot write {out}/../file/run.csv: Not a directory\n"},
        TRefusedPathCase{"plots_into_a_file",
                         {"--plots", "{out}/../file"},
                         "vitrell-cli: cannot write {out}/../file/time.png: Not a directory\n"},
        TRefusedPathCase{"plots_below_a_file",
                         {"--plots", "{out}/../file/plots"},
                         "vitrell-cli: --plots: cannot make the folder {out}/../file/plots: Not "
                         "a directory\n"},
        // The folders --plots made go again, also those above one it could
        // not make.
        TRefusedPathCase{"plots_into_a_new_folder_with_too_long_a_name",
                         {"--plots", "{out}/new/" + std::string(300, 'x')},
                         "vitrell-cli: --plots: cannot make the folder {out}/new/" +
                             std::string(300, 'x') + ": File name too long\n"},
        TRefusedPathCase{"plots_into_a_new_folder_then_a_file_that_cannot_be_written",
                         {"--plots", "{out}/new/plots", "--section", "{out}/missing/s.csv"},
                         "vitrell-cli: cannot write {out}/missing/s.csv: No such file or "
                         "directory\n"},
        TRefusedPathCase{"diagram_to_a_folder",
                         {"--sweep", "r=1:2:1", "--diagram", "{out}"},
                         "vitrell-cli: cannot write {out}: Is a directory\n"}),
    vitrell_test::TRowName{});

// The reader holds the FIFO open, so the program's open does not wait, and
// reads what the pipe kept once the program is done.
TEST(CliOutputTargetsFifo, FifoGetsTheTrajectoryAndStaysAFifo) {
    const TScratchDir dir;
    const fs::path fifo = dir.Path() / "run.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // On Linux, opening a FIFO for both reading and writing returns at once, with no partner
    // needed. This descriptor also counts as a writer, so an empty pipe would never report its
    // end; O_NONBLOCK makes the read below return instead of waiting forever.
    const int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Nobody reads while the program runs in this same thread, so its whole output must fit in the
    // pipe's buffer. Three steps keep it far below that.
    const TCliOutcome outcome = RunCli({"--steps", "3", "--trajectory", fifo.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::string text(4096, '\0');
    const ssize_t n = read(reader, text.data(), text.size());
    close(reader);
    // read gives -1 when the pipe is empty, and cast to size_t that would be an enormous length.
    // Clamped to 0, it leaves an empty text and the checks below fail cleanly.
    text.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(text.substr(0, kCsvHeader.size()), kCsvHeader);
    // Five line ends are the header and four rows for --steps 3, so the trajectory arrived
    // complete and not just its beginning.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(Kind(fifo), "fifo");
    // The FIFO is alone in the folder, so no temporary file was left beside it.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"run.fifo"});
}

// The full disk's own device node, made in the scratch folder where the
// system lets us (as root): the path names the device, not a link.
TEST(CliOutputTargetsDevice, DeviceNodeIsWrittenIntoAndStaysADevice) {
    const TScratchDir dir;
    const fs::path full = dir.Path() / "full";
    // Making a device node needs privileges that an ordinary user lacks, so a failure here skips
    // the test and does not count against the program.
    if (mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "no device node can be made here";
    const TCliOutcome outcome = RunCli({"--steps", "3", "--trajectory", full.string()});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "vitrell-cli: cannot write " + full.string() + ": No space left on device\n");
    // Writing to a temporary file and renaming it over the path would have left a regular file
    // here.
    EXPECT_EQ(Kind(full), "character device");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"full"});
}

}  // namespace
