// Sweeps: results in value order whatever order the runs finish in, the same
// lines for any number of jobs, failing values reported among the others, and
// shards whose lines together are the whole sweep's.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <sstream>

#include "cli/sweep/sweep_pool.h"
#include "tests/cli/cli_test_support.h"

namespace {

using vitrell_test::RunCli;
using vitrell_test::TCliOutcome;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(SweepPool, TakesResultsInValueOrderWhenLaterRunsFinishFirst) {
    std::vector<TSweepValue> values;
    for (int i = 0; i < 12; ++i)
        values.push_back({i, std::to_string(i)});
    std::vector<std::size_t> taken;
    std::vector<std::string> lines;
    // The first jobs' values finish in reverse order on any machine: value i
    // of the first three returns only once 3 - i others have reached the
    // pool, and the rest wait for nothing, so a job is always free.
    constexpr int kJobs = 4;
    std::atomic<std::size_t> reached{0};
    RunSweep(
        values, kJobs,
        [&](const TSweepValue& v) {
            const auto before =
                static_cast<std::size_t>(std::max<std::int64_t>(kJobs - 1 - v.index, 0));
            for (std::size_t now = reached; now < before; now = reached)
                reached.wait(now);
            return TSweepResult{false, "line " + v.text, {}};
        },
        [&](std::size_t i, TSweepResult&& r) {
            taken.push_back(i);
            lines.push_back(r.line);
        },
        [&](std::size_t done, std::size_t) {
            reached = done;
            reached.notify_all();
        });
    ASSERT_EQ(taken.size(), 12U);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i], i);
        EXPECT_EQ(lines[i], "line " + std::to_string(i));
    }
}

TEST(SweepPool, NoValuesTakesNothing) {
    int taken = 0;
    RunSweep(
        {}, 8, [](const TSweepValue&) { return TSweepResult{}; },
        [&](std::size_t, TSweepResult&&) { ++taken; });
    EXPECT_EQ(taken, 0);
}

// r from 20 to 30 and h with values that fail in the middle.
const std::vector<std::string> kSweep = {"--separator", ".",   "--h",  "0.007", "--x0",    "0.1",
                                         "--y0",        "0.1", "--z0", "0.1",   "--steps", "3000"};

std::vector<std::string> With(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(Sweep, OneJobAndEightGiveTheSameLines) {
    const TCliOutcome one = RunCli(With(kSweep, {"--sweep", "r=20:30:0.5", "--jobs", "1"}));
    const TCliOutcome eight = RunCli(With(kSweep, {"--sweep", "r=20:30:0.5", "--jobs", "8"}));
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(Lines(one.out).size(), 21U);
    EXPECT_EQ(one.out, eight.out);
    EXPECT_EQ(Lines(one.out)[0].substr(0, 3), "20\t");
    EXPECT_EQ(Lines(one.out)[1].substr(0, 5), "20.5\t");
    EXPECT_EQ(one.err, "");
}

TEST(Sweep, ALineHoldsTheFinalValuesAndTheFingerprintWhenAsked) {
    // The same run's last CSV row and its fingerprint, read through the other
    // outputs; the CSV writes "." and the sweep the run's ",".
    const TCliOutcome plain = RunCli({"--sweep", "steps=1500:1500:1"});
    const TCliOutcome swept = RunCli({"--sweep", "steps=1500:1500:1", "--fingerprint"});
    const TCliOutcome csv = RunCli({"--trajectory", "-"});
    const TCliOutcome single = RunCli({"--fingerprint"});
    ASSERT_EQ(swept.status, 0) << swept.err;
    const std::vector<std::string> rows = Lines(csv.out);
    ASSERT_EQ(rows.size(), 1502U);
    std::vector<std::string> fields;
    std::istringstream row(rows.back());  // 1500,t,x,y,z
    for (std::string field; std::getline(row, field, ',');) {
        std::replace(field.begin(), field.end(), '.', ',');
        fields.push_back(field);
    }
    ASSERT_EQ(fields.size(), 5U);
    const std::string end = "1500\t" + fields[2] + "\t" + fields[3] + "\t" + fields[4];
    EXPECT_EQ(plain.out, end + "\n");
    EXPECT_EQ(swept.out, end + "\t" + Lines(single.out).back() + "\n");
}

TEST(Sweep, FailingValuesAreReportedAndTheRestRun) {
    // h = 0 divides by zero in the window's run; the values around it run.
    const TCliOutcome outcome = RunCli(
        With({"--separator", ".", "--x0", "0.1", "--y0", "0.1", "--z0", "0.1", "--steps", "100"},
             {"--sweep", "h=-0.001:0.001:0.001", "--jobs", "3"}));
    EXPECT_EQ(outcome.status, 1);
    const std::vector<std::string> lines = Lines(outcome.out);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0].substr(0, 7), "-0.001\t");
    EXPECT_EQ(lines[1].find("0\t"), 0U);
    EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\t'), 3);
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '\t'), 3);
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), '\t'), 1);
    EXPECT_NE(lines[1].find("Floating point"), std::string::npos) << lines[1];
    EXPECT_EQ(outcome.err, "h=" + lines[1] + "\n" + "vitrell-cli: 1 of 3 values of h failed:\n" +
                               "  1  " + lines[1].substr(2) + "\n");
}

// The fault: under "." the window's default "0,007" failed each of a
// sweep's 361 values alike, and the sweep ran them all.
TEST(Sweep, ATextNoRunCanReadFailsOnceBeforeAnyRun) {
    const TCliOutcome outcome =
        RunCli({"--steps", "3000", "--separator", ".", "--h", "0,007", "--sweep", "r=20:200:0.5"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              "vitrell-cli: --h: '0,007' is not a valid floating point value. The decimal "
              "separator is '.'; --separator , reads it.\n");
}

// The fault: r=20:200:0.1 ran 130.20000000000002, not the 130.2 of the
// window; r=0:1:0.1 ran 0.30000000000000004 for 0.3 alike.
TEST(Sweep, AValueRunsAsTypedInTheWindow) {
    const TCliOutcome swept =
        RunCli(With(kSweep, {"--sweep", "r=0:1:0.1", "--shard", "4/11", "--fingerprint"}));
    const TCliOutcome single = RunCli(With(kSweep, {"--r", "0.3", "--fingerprint"}));
    ASSERT_EQ(swept.status, 0) << swept.err;
    ASSERT_EQ(Lines(swept.out).size(), 1U);
    EXPECT_EQ(swept.out.substr(0, 4), "0.3\t");
    EXPECT_EQ(swept.out.substr(swept.out.rfind('\t') + 1), Lines(single.out).back() + "\n");
}

TEST(Sweep, ShardsSortedByValueAreTheWholeSweep) {
    const std::vector<std::string> sweep = With(kSweep, {"--sweep", "r=20:30:0.5"});
    const std::vector<std::string> whole = Lines(RunCli(sweep).out);
    std::vector<std::string> gathered;
    for (const char* shard : {"1/3", "2/3", "3/3"}) {
        const TCliOutcome part = RunCli(With(sweep, {"--shard", shard}));
        EXPECT_EQ(part.status, 0) << part.err;
        for (const std::string& line : Lines(part.out))
            gathered.push_back(line);
    }
    std::sort(gathered.begin(), gathered.end(), [](const std::string& a, const std::string& b) {
        return std::stod(a) < std::stod(b);
    });
    EXPECT_EQ(gathered, whole);
}

}  // namespace
