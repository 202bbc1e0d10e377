// What leaves a run as data: the CSV reads back to the exact bits of every
// sample, the fingerprint hashes the documented bytes, and a failure reads as
// the error box words it.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <limits>
#include <sstream>

#include "cli/fingerprint.h"
#include "present/listing/trajectory_csv.h"
#include "tests/cli/cli_test_support.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::PrintTo;

using vitrell_test::Bits;

// Samples 0 and 1 of three variables, with the values whose texts are easy to
// get wrong: signed zero, the smallest subnormal, the largest finite, a sum
// that is not its decimal.
struct TTinyRun {
    TSample X1[2] = {{0.1, 0.0}, {1e308, 0.007}};
    TSample X2[2] = {{-0.0, 0.0}, {-2.5, 0.007}};
    TSample X3[2] = {{5e-324, 0.0}, {0.1 + 0.2, 0.007}};
};

struct TCsvRow {
    std::int64_t step;
    double t, x, y, z;
};

// Reads the CSV back with std::from_chars, checking the header and each
// field's full use.
std::vector<TCsvRow> ReadCsv(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "step,t,x,y,z");
    std::vector<TCsvRow> rows;
    while (std::getline(in, line)) {
        TCsvRow row{};
        const char* p = line.data();
        const char* end = line.data() + line.size();
        auto r = std::from_chars(p, end, row.step);
        EXPECT_EQ(r.ec, std::errc());
        for (double* field : {&row.t, &row.x, &row.y, &row.z}) {
            EXPECT_EQ(*r.ptr, ',');
            r = std::from_chars(r.ptr + 1, end, *field);
            EXPECT_EQ(r.ec, std::errc()) << line;
        }
        EXPECT_EQ(r.ptr, end) << line;
        rows.push_back(row);
    }
    return rows;
}

std::string CsvOf(const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep) {
    std::FILE* f = std::tmpfile();
    EXPECT_TRUE(WriteTrajectoryCsv(f, X1, X2, X3, lastStep));
    return vitrell_test::ReadStream(f);
}

void ExpectSameBits(const std::vector<TCsvRow>& rows, const TSample* X1, const TSample* X2,
                    const TSample* X3, std::int32_t lastStep) {
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(lastStep) + 1);
    for (std::int32_t k = 0; k <= lastStep; ++k) {
        const TCsvRow& row = rows[static_cast<std::size_t>(k)];
        ASSERT_EQ(row.step, k);
        ASSERT_EQ(Bits(row.t), Bits(X1[k].t)) << k;
        ASSERT_EQ(Bits(row.x), Bits(X1[k].x)) << k;
        ASSERT_EQ(Bits(row.y), Bits(X2[k].x)) << k;
        ASSERT_EQ(Bits(row.z), Bits(X3[k].x)) << k;
    }
}

TEST(TrajectoryCsv, HardValuesReadBackToTheirBits) {
    const TTinyRun run;
    const std::string text = CsvOf(run.X1, run.X2, run.X3, 1);
    EXPECT_EQ(text,
              "step,t,x,y,z\n"
              "0,0,0.1,-0,5e-324\n"
              "1,0.007,1e+308,-2.5,0.30000000000000004\n");
    ExpectSameBits(ReadCsv(text), run.X1, run.X2, run.X3, 1);
}

// Runs the default texts for a number of steps and hands the samples on.
template <class TUse>
void WithDefaultRun(const std::string& steps, TUse use) {
    TRunTexts texts = vitrell_test::DefaultTexts();
    texts.steps = steps;
    vitrell_test::TRunTarget target;
    const TFixedSeparator comma(",");
    RunCalculation(
        texts, [] { return false; }, comma, target.listing, target.Surfaces(),
        HandingSamplesTo(
            [&use](const TRunResult& run) { use(run.X1, run.X2, run.X3, run.lastStep); }));
}

TEST(TrajectoryCsv, ALongRunReadsBackToEverySamplesBits) {
    // More lines than the writer's buffer holds, so it is written out in parts.
    WithDefaultRun("30000", [](const TSample* X1, const TSample* X2, const TSample* X3,
                               std::int32_t lastStep) {
        ExpectSameBits(ReadCsv(CsvOf(X1, X2, X3, lastStep)), X1, X2, X3, lastStep);
    });
}

TEST(TrajectoryCsv, AFullStreamIsReported) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    WithDefaultRun("30000", [full](const TSample* X1, const TSample* X2, const TSample* X3,
                                   std::int32_t lastStep) {
        EXPECT_FALSE(WriteTrajectoryCsv(full, X1, X2, X3, lastStep));
    });
    std::fclose(full);
}

TEST(Fingerprint, HashesTheDocumentedBytes) {
    // The SHA-256 of t, x, y, z of each step as little-endian binary64,
    // worked out apart from this code (Python's struct.pack("<4d") and hashlib).
    const TTinyRun run;
    EXPECT_EQ(SamplesFingerprint(run.X1, run.X2, run.X3, 1),
              "31858515dd5f1b8482060683aa5a749c32de9bf9c03bbcac0477bccc643b666e");
}

TEST(Fingerprint, OfTheDefaultRunIsTheReference) {
    // The same line on x86-64 and on 64-bit ARM: the runs are bit for bit one.
    WithDefaultRun(
        "1500", [](const TSample* X1, const TSample* X2, const TSample* X3, std::int32_t lastStep) {
            EXPECT_EQ(SamplesFingerprint(X1, X2, X3, lastStep),
                      "4777b6e3197b456f032fb4655532cf213c58581b6059e73d21f8af08f15c65a5");
        });
}

TEST(Fingerprint, OfARunOfSeveralBlocksIsTheReference) {
    // 10001 samples: the hash is fed two whole blocks and a part of one.
    // Worked out apart from this code from the run's CSV (Python's float(),
    // struct.pack("<4d") and hashlib).
    WithDefaultRun("10000", [](const TSample* X1, const TSample* X2, const TSample* X3,
                               std::int32_t lastStep) {
        EXPECT_EQ(SamplesFingerprint(X1, X2, X3, lastStep),
                  "de730b69d9d9662ebe2fcddda25e79ac0433ff15c50ae877e6e7fde159510fb4");
    });
}

TEST(Fingerprint, SeesOneBitOfOneSample) {
    TTinyRun run;
    const std::string before = SamplesFingerprint(run.X1, run.X2, run.X3, 1);
    run.X2[0].x = 0.0;  // was -0
    EXPECT_NE(SamplesFingerprint(run.X1, run.X2, run.X3, 1), before);
}

}  // namespace
