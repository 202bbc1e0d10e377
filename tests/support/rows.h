// Table rows in test output: every row type has a `name`, and that name is
// what a test's name and a failure show, not a dump of the row's bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace vitrell_test {

// Names a TEST_P row by its `name` field.
struct TRowName {
    template <class TRow>
    std::string operator()(const testing::TestParamInfo<TRow>& row) const {
        return std::string(row.param.name);
    }
};

template <class TRow>
concept CNamedRow = requires(const TRow& row) {
    std::string_view(row.name);
};

// Prints a row as its name. GoogleTest finds it through argument-dependent
// lookup, so a test file brings it into the namespace of its row types:
// `using vitrell_test::PrintTo;`.
template <CNamedRow TRow>
void PrintTo(const TRow& row, std::ostream* out) {
    *out << std::string_view(row.name);
}

}  // namespace vitrell_test
