// A sweep's record (--out): standard output the same as without it, a
// resumed sweep running only the values the record lacks, a line cut short
// run again, and a record of another sweep refused and left as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/cli/cli_test_support.h"
#include "tests/support/rows.h"

namespace {

namespace fs = std::filesystem;

using vitrell_test::PrintTo;
using vitrell_test::ReadFile;
using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;
using vitrell_test::TScratchDir;

// h = 0 fails with a division by zero, so the record holds a failure's line.
const std::vector<std::string> kSweep = {"--separator", ".",   "--x0",    "0.1",
                                         "--y0",        "0.1", "--z0",    "0.1",
                                         "--steps",     "500", "--sweep", "h=-0.003:0.004:0.001"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(SweepOut, TheRecordHoldsTheHeaderAndEveryLineAndStandardOutputIsUnchanged) {
    const TScratchDir dir;
    const fs::path record = dir.Path() / "sweep.rec";
    const TCliOutcome plain = RunCli(kSweep);
    const TCliOutcome recorded = RunCli(With(kSweep, {"--out", record.string(), "--jobs", "3"}));
    EXPECT_EQ(plain.status, 1) << plain.err;
    EXPECT_EQ(recorded.status, 1);
    EXPECT_EQ(recorded.out, plain.out);
    EXPECT_EQ(recorded.err, plain.err);
    std::vector<std::string> lines = Lines(ReadFile(record));
    ASSERT_EQ(lines.size(), 9U);
    EXPECT_EQ(lines[0],
              "#vitrell-cli sweep\tseparator=.\tsweep=h=-0.003:0.004:0.001\tshard=1/1\t"
              "steps=500\tq=10\tr=28\tb=3\th=0.007\tx0=0.1\ty0=0.1\tz0=0.1\tfingerprint=no\t"
              "lyapunov=no\t"
              "transient=default");
    // Appended as the runs end, so in any order.
    lines.erase(lines.begin());
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return std::stod(a) < std::stod(b);
    });
    EXPECT_EQ(lines, Lines(plain.out));
}

// A record reached through a symbolic link is the file it leads to: made
// there on the first sweep, resumed from there on the next, the link kept.
TEST(SweepOut, ThroughASymbolicLinkIsTheFileItLeadsTo) {
    const TScratchDir dir;
    const fs::path record = dir.Path() / "sweep.rec";
    const fs::path link = dir.Path() / "link.rec";
    fs::create_symlink(record.filename(), link);
    const TCliOutcome first = RunCli(With(kSweep, {"--out", link.string()}));
    EXPECT_EQ(first.status, 1) << first.err;
    const std::string written = ReadFile(record);
    EXPECT_EQ(Lines(written).size(), 9U);
    const TCliOutcome resumed = RunCli(With(kSweep, {"--out", link.string()}));
    EXPECT_EQ(resumed.status, 1) << resumed.err;
    EXPECT_EQ(resumed.out, first.out);
    EXPECT_EQ(ReadFile(record), written);
    EXPECT_TRUE(fs::is_symlink(link));
}

// What a record holds before the sweep resumes, as a change of the one-go
// record: its first lines only, a line cut short, and so on.
struct TResumeCase {
    const char* name;
    // The record before the resume, from the one-go record's lines (the
    // header first) in the order the runs ended.
    std::string (*before)(const std::vector<std::string>& lines);
    // Lines of standard output that differ from the one-go sweep's, by place,
    // and the text of their last field.
    std::vector<std::pair<std::size_t, std::string>> changed;
};

std::string Joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += lines[i] + "\n";
    return text;
}

const TResumeCase kResumeCases[] = {
    {"empty_file", [](const std::vector<std::string>&) { return std::string(); }, {}},
    {"header_cut_short",
     [](const std::vector<std::string>& lines) { return lines[0].substr(0, 25); },
     {}},
    {"header_only", [](const std::vector<std::string>& lines) { return Joined(lines, 1); }, {}},
    {"three_values", [](const std::vector<std::string>& lines) { return Joined(lines, 4); }, {}},
    {"last_line_cut_short",
     [](const std::vector<std::string>& lines) {
         return Joined(lines, 4) + lines[4].substr(0, lines[4].size() / 2);
     },
     {}},
    // A record's lines are taken as they are, not run again: here value
    // 0.004's line ends in a z of 0.
    {"every_value_recorded",
     [](const std::vector<std::string>& lines) {
         std::string text = Joined(lines, lines.size());
         const std::size_t at = text.find("\n0.004\t");
         const std::size_t end = text.find('\n', at + 1);
         const std::size_t z = text.rfind('\t', end) + 1;
         text.replace(z, end - z, "0");
         return text;
     },
     {{7, "0"}}},
};

class SweepResume : public testing::TestWithParam<TResumeCase> {};

TEST_P(SweepResume, GivesTheOneGoSweepsLinesAndRecord) {
    const TResumeCase& row = GetParam();
    const TScratchDir dir;
    const fs::path whole = dir.Path() / "whole.rec";
    const fs::path record = dir.Path() / "resumed.rec";
    const TCliOutcome oneGo = RunCli(With(kSweep, {"--out", whole.string(), "--jobs", "1"}));
    const std::vector<std::string> wholeLines = Lines(ReadFile(whole));
    WriteText(record, row.before(wholeLines));
    const TCliOutcome resumed = RunCli(With(kSweep, {"--out", record.string()}));
    EXPECT_EQ(resumed.status, oneGo.status) << resumed.err;
    std::vector<std::string> want = Lines(oneGo.out);
    for (const auto& [place, last] : row.changed) {
        std::string& line = want[place];
        line.replace(line.rfind('\t') + 1, std::string::npos, last);
    }
    EXPECT_EQ(Lines(resumed.out), want);
    EXPECT_EQ(resumed.err, oneGo.err);
    std::vector<std::string> got = Lines(ReadFile(record));
    ASSERT_EQ(got.size(), wholeLines.size());
    EXPECT_EQ(got[0], wholeLines[0]);
    std::sort(got.begin() + 1, got.end(), [](const std::string& a, const std::string& b) {
        return std::stod(a) < std::stod(b);
    });
    EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end()), want);
    EXPECT_EQ(ReadFile(record).back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Rows, SweepResume, testing::ValuesIn(kResumeCases),
                         vitrell_test::TRowName{});

// A sweep whose record holds each kind of line a sweep writes: every line
// is read back as it is, none runs again and the record is left as it was.
struct TWholeRecordCase {
    const char* name;
    std::vector<std::string> args;
};

const TWholeRecordCase kWholeRecordCases[] = {
    {"division_by_zero", kSweep},
    {"overflow",
     {"--separator", ".", "--steps", "2000", "--sweep", "h=0.1:0.2:0.05", "--jobs", "1"}},
    {"exponents_and_negative_zeros",
     {"--separator", ".", "--steps", "500", "--sweep", "r=1e10:1e11:3e10"}},
    {"comma_separator", {"--separator", ",", "--steps", "500", "--sweep", "r=20:22:1"}},
    {"two_byte_separator",
     {"--separator", "\xC2\xB7", "--steps", "500", "--sweep",
      "r=20:21\xC2\xB7"
      "5:0\xC2\xB7"
      "5"}},
    {"lyapunov_and_a_transient_longer_than_the_run",
     {"--separator", ".", "--lyapunov", "--transient", "50", "--sweep", "steps=40:60:10"}},
    {"fingerprints", With(kSweep, {"--fingerprint"})},
    {"fingerprints_and_lyapunov",
     {"--separator", ".", "--lyapunov", "--transient", "50", "--sweep", "steps=40:60:10",
      "--fingerprint"}},
};

class SweepOutWholeRecord : public testing::TestWithParam<TWholeRecordCase> {};

TEST_P(SweepOutWholeRecord, ResumesWithEveryLineAsItIs) {
    const TWholeRecordCase& row = GetParam();
    const TScratchDir dir;
    const fs::path record = dir.Path() / "sweep.rec";
    const TCliOutcome oneGo = RunCli(With(row.args, {"--out", record.string()}));
    ASSERT_NE(oneGo.status, 2) << oneGo.err;
    const std::string written = ReadFile(record);
    ASSERT_EQ(Lines(written).size(), Lines(oneGo.out).size() + 1);
    const TCliOutcome resumed = RunCli(With(row.args, {"--out", record.string()}));
    EXPECT_EQ(resumed.status, oneGo.status) << resumed.err;
    EXPECT_EQ(resumed.out, oneGo.out);
    EXPECT_EQ(resumed.err, oneGo.err);
    EXPECT_EQ(ReadFile(record), written);
}

INSTANTIATE_TEST_SUITE_P(Rows, SweepOutWholeRecord, testing::ValuesIn(kWholeRecordCases),
                         vitrell_test::TRowName{});

// A record the sweep cannot resume into: exit 2 with the reason, no line on
// standard output, the file as it was.
struct TRefusedCase {
    const char* name;
    std::vector<std::string> args;  // the sweep after the record of made
    // Changes the record of kSweep before the second sweep, when not null.
    std::string (*edit)(const std::string& record);
    std::string message;                 // after "vitrell-cli: --out: FILE "
    std::vector<std::string> made = {};  // the first sweep, kSweep when empty
};

const std::string kHeld = "holds another sweep (";
const std::string kLeft =
    "); it is left as it is: give another file, or this file's options to resume it";

std::vector<std::string> Changed(const std::string& option, const std::string& text) {
    std::vector<std::string> args = kSweep;
    const auto at = std::find(args.begin(), args.end(), option);
    if (at == args.end()) {
        args.push_back(option);
        if (!text.empty())
            args.push_back(text);
    } else {
        *(at + 1) = text;
    }
    return args;
}

// The record's line for value.
std::string LineOf(const std::string& record, const std::string& value) {
    for (const std::string& line : Lines(record)) {
        if (line.starts_with(value + "\t"))
            return line;
    }
    ADD_FAILURE() << "no line for " << value;
    return {};
}

// The record with the line of line's value moved to its end as line, so that
// the line's number is the record's count of lines, whichever order the runs
// ended in.
std::string Replaced(const std::string& record, const std::string& line) {
    const std::string value = line.substr(0, line.find('\t'));
    std::string text;
    for (const std::string& each : Lines(record)) {
        if (!each.starts_with(value + "\t"))
            text += each + "\n";
    }
    return text + line + "\n";
}

// The line of value with its field at place (from 0, the value) changed.
std::string WithField(const std::string& record, const std::string& value, std::size_t place,
                      std::string (*change)(std::string field)) {
    std::vector<std::string> fields;
    std::istringstream in(LineOf(record, value));
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    EXPECT_LT(place, fields.size());
    fields[place] = change(fields[place]);
    std::string line = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i)
        line += "\t" + fields[i];
    return Replaced(record, line);
}

// A number written with one digit more: the same value, no longer its
// shortest text.
std::string TrailingZero(std::string number) {
    EXPECT_NE(number.find('.'), std::string::npos) << number;
    return number + "0";
}

const std::vector<std::string> kChaosSweep = {
    "--separator", ".", "--lyapunov", "--transient", "50", "--sweep", "steps=40:60:10"};

const std::vector<std::string> kFingerprintSweep = With(kSweep, {"--fingerprint"});

const std::string kNotWritten = "line 9 is no line of this sweep: ";
const std::string kLeftAsItIs = "; the file is left as it is";

const TRefusedCase kRefusedCases[] = {
    {"another_range", Changed("--sweep", "h=-0.003:0.005:0.001"), nullptr,
     kHeld + "its sweep is 'h=-0.003:0.004:0.001', this sweep's is 'h=-0.003:0.005:0.001'" + kLeft},
    {"another_shard", Changed("--shard", "2/3"), nullptr,
     kHeld + "its shard is '1/1', this sweep's is '2/3'" + kLeft},
    {"another_separator",
     {"--separator", ",", "--x0", "0,1", "--y0", "0,1", "--z0", "0,1", "--steps", "500", "--sweep",
      "h=-0,003:0,004:0,001"},
     nullptr,
     kHeld + "its separator is '.', this sweep's is ','" + kLeft},
    {"another_step_count", Changed("--steps", "501"), nullptr,
     kHeld + "its steps is '500', this sweep's is '501'" + kLeft},
    {"another_start", Changed("--z0", "0.2"), nullptr,
     kHeld + "its z0 is '0.1', this sweep's is '0.2'" + kLeft},
    {"another_coefficient", Changed("--b", "2"), nullptr,
     kHeld + "its b is '3', this sweep's is '2'" + kLeft},
    // Lines with fingerprints and lines without are of other shapes.
    {"with_fingerprints", Changed("--fingerprint", ""), nullptr,
     kHeld + "its fingerprint is 'no', this sweep's is 'yes'" + kLeft},
    {"without_fingerprints", kSweep, nullptr,
     kHeld + "its fingerprint is 'yes', this sweep's is 'no'" + kLeft, kFingerprintSweep},
    {"with_lyapunov", Changed("--lyapunov", ""), nullptr,
     kHeld + "its lyapunov is 'no', this sweep's is 'yes'" + kLeft},
    {"another_transient", With(Changed("--lyapunov", ""), {"--transient", "7"}),
     [](const std::string& record) {
         std::string text = record;
         text.replace(text.find("lyapunov=no"), 11, "lyapunov=yes");
         return text;
     },
     kHeld + "its transient is 'default', this sweep's is '7'" + kLeft},
    // A record carried through an editor or a tool that ends lines in CR LF:
    // its header's last field is 'default' and a CR, which the message hid.
    {"crlf_record_said_to_hold_the_same_transient", kSweep,
     [](const std::string& record) {
         std::string text;
         for (const char c : record)
             text += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return text;
     },
     "ends its lines in CR LF, where a sweep's record ends them in LF alone; it is left as it "
     "is: give another file, or this one with LF line ends to resume it"},
    {"carriage_return_hidden_in_a_header_quote", kSweep,
     [](const std::string& record) {
         std::string text = record;
         text.replace(text.find("z0=0.1"), 6, "z0=0.1\r");
         return text;
     },
     kHeld + "its z0 is '0.1\\r', this sweep's is '0.1'" + kLeft},
    {"not_a_record", kSweep, [](const std::string&) { return std::string("20\t1\n"); },
     "does not begin with a sweep's header ('#vitrell-cli sweep'); it is left as it is: give "
     "another file"},
    {"value_of_another_sweep", kSweep,
     [](const std::string& record) { return record + "0.009\tDivision by zero.\n"; },
     "line 10 holds a value that is not in this sweep; the file is left as it is"},
    {"value_twice", kSweep,
     [](const std::string& record) { return record + Lines(record)[1] + "\n"; },
     "line 10 repeats a value; the file is left as it is"},
    {"no_line_of_values", kSweep, [](const std::string& record) { return record + "0.001\n"; },
     "line 10 is no line of this sweep; the file is left as it is"},
    {"fingerprint_not_one_taken_as_a_result", kFingerprintSweep,
     [](const std::string& record) {
         return Replaced(record, "0.001\t1\t2\t3\tnot-a-fingerprint");
     },
     kNotWritten + "its fingerprint is not 64 lowercase hexadecimal digits" + kLeftAsItIs,
     kFingerprintSweep},
    // A line of another shape than the record's header says.
    {"fingerprint_in_a_record_without_fingerprints", kSweep,
     [](const std::string& record) {
         return Replaced(record, LineOf(record, "0.001") + "\t" + std::string(64, '0'));
     },
     "line 9 is no line of this sweep; the file is left as it is"},
    {"fingerprint_in_capitals_taken_as_a_result", kFingerprintSweep,
     [](const std::string& record) {
         return WithField(record, "0.001", 4, [](std::string fingerprint) {
             std::transform(fingerprint.begin(), fingerprint.end(), fingerprint.begin(),
                            [](char c) { return static_cast<char>(std::toupper(c)); });
             return fingerprint;
         });
     },
     kNotWritten + "its fingerprint is not 64 lowercase hexadecimal digits" + kLeftAsItIs,
     kFingerprintSweep},
    {"carriage_return_copied_to_standard_output", kSweep,
     [](const std::string& record) { return Replaced(record, LineOf(record, "0.001") + "\r"); },
     kNotWritten + "its z is not a number as the sweep writes one" + kLeftAsItIs},
    {"carriage_return_after_a_fingerprint_copied_to_standard_output", kFingerprintSweep,
     [](const std::string& record) { return Replaced(record, LineOf(record, "0.001") + "\r"); },
     kNotWritten + "its fingerprint is not 64 lowercase hexadecimal digits" + kLeftAsItIs,
     kFingerprintSweep},
    {"garbage_taken_as_a_failure", kSweep,
     [](const std::string& record) { return Replaced(record, "0.001\tthis is garbage"); },
     kNotWritten + "its failure is none that a run reports" + kLeftAsItIs},
    {"failure_without_its_full_stop_taken_as_a_failure", kSweep,
     [](const std::string& record) {
         return Replaced(record, "0\tFloating point division by zero");
     },
     kNotWritten + "its failure is none that a run reports" + kLeftAsItIs},
    {"number_not_its_shortest_text_taken_as_a_result", kSweep,
     [](const std::string& record) { return WithField(record, "0.001", 1, TrailingZero); },
     kNotWritten + "its x is not a number as the sweep writes one" + kLeftAsItIs},
    {"number_with_another_separator_taken_as_a_result", kSweep,
     [](const std::string& record) {
         return WithField(record, "0.001", 2, [](std::string number) {
             number.replace(number.find('.'), 1, ",");
             return number;
         });
     },
     kNotWritten + "its y is not a number as the sweep writes one" + kLeftAsItIs},
    {"number_beyond_the_double_range_taken_as_a_result", kSweep,
     [](const std::string& record) {
         return WithField(record, "0.001", 3, [](std::string) { return std::string("1e999"); });
     },
     kNotWritten + "its z is not a number as the sweep writes one" + kLeftAsItIs},
    {"infinity_taken_as_a_result", kSweep,
     [](const std::string& record) {
         return WithField(record, "0.001", 1, [](std::string) { return std::string("inf"); });
     },
     kNotWritten + "its x is not a number as the sweep writes one" + kLeftAsItIs},
    {"line_longer_than_any_line_of_this_sweep", kSweep,
     [](const std::string& record) {
         return Replaced(record, "0.001\t1\t2\t3\t" + std::string(4000, 'a'));
     },
     "line 9 is longer than any line of this sweep (1024 bytes); the file is left as it is"},
    // A line cut short is the start of a line the sweep writes, so no
    // longer than one: anything longer is no write cut short, and is kept.
    {"last_line_longer_than_any_line_of_this_sweep_cut_off", kSweep,
     [](const std::string& record) { return record + "0.001\t" + std::string(2000, 'a'); },
     "line 10 is longer than any line of this sweep (1024 bytes); the file is left as it is"},
    {"header_longer_than_is_read", kSweep,
     [](const std::string& record) {
         std::string text = record;
         text.replace(text.find("x0=0.1"), 6, "x0=0.1" + std::string(5000, '0'));
         return text;
     },
     kHeld + "its header is not this sweep's" + kLeft},
    {"lambda1_not_its_shortest_text_taken_as_a_result", kChaosSweep,
     [](const std::string& record) { return WithField(record, "60", 4, TrailingZero); },
     "line 4 is no line of this sweep: its lambda1 is not a number as the sweep writes one" +
         kLeftAsItIs,
     kChaosSweep},
    {"transient_failure_reworded_taken_as_a_failure", kChaosSweep,
     [](const std::string& record) {
         return WithField(record, "40", 1, [](std::string failure) {
             return failure.replace(failure.find("leaves none"), 11, "leaves no");
         });
     },
     "line 4 is no line of this sweep: its failure is none that a run reports" + kLeftAsItIs,
     kChaosSweep},
};

class SweepOutRefused : public testing::TestWithParam<TRefusedCase> {};

TEST_P(SweepOutRefused, LeavesTheRecordAsItWas) {
    const TRefusedCase& row = GetParam();
    const TScratchDir dir;
    const fs::path record = dir.Path() / "sweep.rec";
    ASSERT_EQ(RunCli(With(row.made.empty() ? kSweep : row.made, {"--out", record.string()})).status,
              1);
    if (row.edit != nullptr)
        WriteText(record, row.edit(ReadFile(record)));
    const std::string before = ReadFile(record);
    const TCliOutcome outcome = RunCli(With(row.args, {"--out", record.string()}));
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "vitrell-cli: --out: " + record.string() + " " + row.message + "\n");
    EXPECT_EQ(ReadFile(record), before);
}

INSTANTIATE_TEST_SUITE_P(Rows, SweepOutRefused, testing::ValuesIn(kRefusedCases),
                         vitrell_test::TRowName{});

}  // namespace
