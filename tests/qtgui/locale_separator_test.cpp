// The separator taken from the locale's decimal point.
#include <gtest/gtest.h>

#include <QLocale>

#include "qtgui/locale_separator.h"
#include "tests/support/rows.h"

namespace {

using vitrell_test::PrintTo;

struct TPointCase {
    // cppcheck-suppress unusedStructMember ; read through GetParam()
    const char* name;
    // cppcheck-suppress unusedStructMember ; read through GetParam()
    QString decimalPoint;
    // cppcheck-suppress unusedStructMember ; read through GetParam()
    const char* separator;
};

// The separators wanted are UTF-8 bytes, two of them for U+066B. The astral character is two
// UTF-16 units but one character, so it is kept, while two commas are two characters and give the
// full stop. Half a surrogate pair, or a pair in the wrong order, is no character and gives it
// too.
const TPointCase kPoints[] = {
    {"comma", QStringLiteral(","), ","},
    {"full_stop", QStringLiteral("."), "."},
    {"arabic_decimal_separator", QString(QChar(0x066B)), "\xD9\xAB"},
    {"astral_character", QString::fromUtf8("\xF0\x9D\x9F\x8E"), "\xF0\x9D\x9F\x8E"},
    {"empty", QString(), "."},
    {"two_characters", QStringLiteral(",,"), "."},
    {"lone_high_surrogate", QString(QChar(0xD835)), "."},
    {"swapped_surrogates", QString(QChar(0xDFCE)) + QChar(0xD835), "."},
};

class DecimalPoint : public ::testing::TestWithParam<TPointCase> {};

TEST_P(DecimalPoint, GivesOneCharacterOrTheFullStop) {
    EXPECT_EQ(SeparatorFromDecimalPoint(GetParam().decimalPoint), GetParam().separator);
}

// A row's name becomes part of its test's name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(LocaleSeparator, DecimalPoint, ::testing::ValuesIn(kPoints),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(LocaleSeparator, ReadsTheSystemLocale) {
    // The test program runs under ru_RU.UTF-8, whose decimal point is ",".
    TLocaleSeparator separator;
    EXPECT_EQ(separator.Current(), SeparatorFromDecimalPoint(QLocale::system().decimalPoint()));
    // Needs the LC_ALL that the test program's main sets before it makes the application.
    EXPECT_EQ(separator.Current(), ",");
    separator.Reread();
    EXPECT_EQ(separator.Current(), ",");
}

TEST(LocaleSeparator, KeepsItsSeparatorUntilReadAgain) {
    QString point = QStringLiteral(",");
    // The reader captures point by reference: a change to it reaches Current only once Reread has
    // called the reader again.
    TLocaleSeparator separator([&] { return point; });
    EXPECT_EQ(separator.Current(), ",");
    point = QStringLiteral(".");
    EXPECT_EQ(separator.Current(), ",");
    separator.Reread();
    EXPECT_EQ(separator.Current(), ".");
    point = QStringLiteral("··");
    separator.Reread();
    EXPECT_EQ(separator.Current(), ".");
}

}  // namespace
