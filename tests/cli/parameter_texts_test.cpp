// The run's texts read before a sweep: a text no run could read fails once,
// named by its option, with a hint where the other separator reads it.
#include <gtest/gtest.h>

#include "cli/parameter_texts.h"
#include "cli/usage_error.h"
#include "tests/support/run_fixtures.h"

namespace {

using vitrell_test::PrintTo;
using vitrell_test::TRowName;

struct TTextsCase {
    std::string name;
    std::string field;  // the option without its dashes
    std::string text;
    std::string separator;
    std::string except;   // the swept parameter, not checked
    std::string message;  // empty: the texts read
};

class RunTextsCheck : public testing::TestWithParam<TTextsCase> {};

TEST_P(RunTextsCheck, NamesTheOptionThatDoesNotRead) {
    const TTextsCase& row = GetParam();
    // The window's texts, with "." where the row reads them so.
    TRunTexts texts = vitrell_test::DefaultTexts();
    if (row.separator != ",") {
        texts.h = "0.007";
        texts.x0 = texts.y0 = texts.z0 = "0.1";
    }
    TRunTexts* const all = &texts;
    std::string* const fields[] = {&all->steps, &all->q,  &all->r,  &all->b,
                                   &all->h,     &all->x0, &all->y0, &all->z0};
    const char* const names[] = {"steps", "q", "r", "b", "h", "x0", "y0", "z0"};
    for (std::size_t i = 0; i < std::size(names); ++i) {
        if (row.field == names[i])
            *fields[i] = row.text;
    }
    if (row.message.empty()) {
        EXPECT_NO_THROW(CheckRunTexts(texts, row.except, row.separator));
        return;
    }
    try {
        CheckRunTexts(texts, row.except, row.separator);
        FAIL() << "no usage error";
    } catch (const EUsage& e) {
        EXPECT_EQ(e.Message(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RunTextsCheck,
    testing::Values(
        TTextsCase{"window_texts_read", "h", "0,007", ",", "", ""},
        // The fault: under "." the window's "0,007" failed every value of a
        // sweep alike, each with a line of its own.
        TTextsCase{
            "comma_text_under_point_names_its_option_and_the_separator", "h", "0,007", ".", "",
            "--h: '0,007' is not a valid floating point value. The decimal separator is '.'; "
            "--separator , reads it."},
        TTextsCase{"point_text_under_comma", "x0", "0.5", ",", "",
                   "--x0: '0.5' is not a valid floating point value. The decimal separator is ','; "
                   "--separator . reads it."},
        TTextsCase{"no_hint_where_no_separator_reads_it", "q", "abc", ".", "",
                   "--q: 'abc' is not a valid floating point value."},
        TTextsCase{"overflow_of_a_real", "b", "1e400", ".", "", "--b: Floating point overflow."},
        TTextsCase{"step_count_beyond_its_range", "steps", "1e30", ".", "",
                   "--steps: Invalid floating point operation."},
        TTextsCase{"swept_parameter_left_to_its_values", "r", "abc", ".", "r", ""}),
    TRowName{});

}  // namespace
