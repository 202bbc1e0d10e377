// The error box: the full-stop rule on every kind of failure a slot can meet,
// and the box itself with its caption, icon and button.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "core/exceptions.h"
#include "tests/support/rows.h"
#include "tests/ui/ui_test_support.h"

namespace {

using vitrell_test::PrintTo;

// Drives the error reporting at three depths. Failing actions go through ShowFailures into a
// recorder that takes the place of the box; ShowErrorBox opens a real box, which is then found as
// the active modal widget; and ErrorBoxContent is checked without a window for how it shortens
// long messages. The tests that need a real box must not have a TErrorRecorder alive, since its
// sink receives the text instead.
struct TFailureCase {
    // cppcheck-suppress unusedStructMember ; read through GetParam()
    const char* name;
    std::function<void()> fail;
    // cppcheck-suppress unusedStructMember ; read through GetParam()
    const char* shown;
};

// The last character decides. The endings left alone here lie between the blank (32) and "." (46)
// in ASCII; "/" (47), digits, ":", "?", letters and everything beyond ASCII get a full stop. An
// empty message stays empty.
const TFailureCase kFailures[] = {
    {"bad_text", [] { throw EConvertError("'abc' is not a valid floating point value"); },
     "'abc' is not a valid floating point value."},
    {"zero_divide", [] { throw EZeroDivide(); }, "Floating point division by zero."},
    {"invalid_op", [] { throw EInvalidOp(); }, "Invalid floating point operation."},
    {"overflow", [] { throw EOverflow(); }, "Floating point overflow."},
    {"out_of_memory", [] { throw EOutOfMemory(); }, "Out of memory."},
    {"clipboard", [] { throw Exception("Cannot open clipboard"); }, "Cannot open clipboard."},
    {"empty_message", [] { throw Exception(""); }, ""},
    {"ends_in_full_stop", [] { throw Exception("Stopped."); }, "Stopped."},
    {"ends_in_blank", [] { throw Exception("Stopped "); }, "Stopped "},
    {"ends_in_bang", [] { throw Exception("Stop!"); }, "Stop!"},
    {"ends_in_comma", [] { throw Exception("a,"); }, "a,"},
    {"ends_in_hyphen", [] { throw Exception("a-"); }, "a-"},
    {"ends_in_parenthesis", [] { throw Exception("(a)"); }, "(a)"},
    {"ends_in_slash", [] { throw Exception("a/"); }, "a/."},
    {"ends_in_digit", [] { throw Exception("code 7"); }, "code 7."},
    {"ends_in_question_mark", [] { throw Exception("why?"); }, "why?."},
    {"ends_in_colon", [] { throw Exception("see:"); }, "see:."},
    {"ends_in_cyrillic", [] { throw Exception("ошибка"); }, "ошибка."},
    {"ends_in_astral_character", [] { throw Exception("note \xF0\x9F\x93\x9D"); },
     "note \xF0\x9F\x93\x9D."},
    {"a_lone_full_stop", [] { throw Exception("."); }, "."},
    {"bad_alloc", [] { throw std::bad_alloc(); }, "Out of memory."},
    {"std_exception", [] { throw std::runtime_error("disk on fire"); }, "disk on fire."},
    {"not_an_exception", [] { throw 42; }, ""},
};

class FailureShown : public ::testing::TestWithParam<TFailureCase> {};

TEST_P(FailureShown, OnceWithTheFullStopRule) {
    TErrorRecorder errors;
    ShowFailures(GetParam().fail);
    // A list of exactly one text, also for the rows that show an empty one: the thrown 42 must be
    // caught and reported once, neither lost nor let out into the test.
    EXPECT_EQ(errors.texts, QStringList{QString::fromUtf8(GetParam().shown)});
}

// The row names become part of the test names, so they must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ErrorBox, FailureShown, ::testing::ValuesIn(kFailures),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(ErrorBox, NothingIsShownWhenTheActionSucceeds) {
    TErrorRecorder errors;
    bool ran = false;
    ShowFailures([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(errors.texts.isEmpty());
}

// The box ShowErrorBox left up, or null. It returns at once with the box
// shown: a failure can come from inside any handler, and a loop of the box's
// own spun there could delete the widget that handler runs in.
QMessageBox* ShownBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

TEST(ErrorBox, TheBoxHasTheTitleTheStopIconAndOneOkButtonAndGoesOnceDismissed) {
    ShowErrorBox("'<b>1</b>' is not a valid floating point value");
    // A QPointer turns null when the box is deleted, which lets the last check watch for that
    // without touching a dead object.
    QPointer<QMessageBox> shown = ShownBox();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Vitrell"));
    EXPECT_EQ(shown->text(), QStringLiteral("'<b>1</b>' is not a valid floating point value."));
    // The quoted text is the user's own; left to detect the format, Qt could read its <b> as
    // markup and hide those characters.
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
    EXPECT_EQ(shown->icon(), QMessageBox::Critical);
    EXPECT_EQ(shown->buttons().size(), 1);
    EXPECT_NE(shown->button(QMessageBox::Ok), nullptr);
    EXPECT_EQ(shown->windowModality(), Qt::ApplicationModal);
    shown->button(QMessageBox::Ok)->click();
    // The click takes the box down at once, while its deletion needs the event loop, hence the
    // wait below.
    EXPECT_EQ(ShownBox(), nullptr);
    // Dismissed, it deletes itself: a program that fails often keeps no boxes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }));
}

// A quote of n copies of a character (UTF-8) inside the conversion message.
std::string Quoting(const std::string& unit, int n) {
    std::string quote;
    for (int i = 0; i < n; ++i) {
        quote += unit;
    }
    return "'" + quote + "' is not a valid floating point value";
}

QString Repeated(const char* unit, int n) {
    return QString::fromUtf8(unit).repeated(n);
}

// Ends in the full stop that Quoting leaves out, so each expected text also covers the full-stop
// rule.
const QString kTail = QStringLiteral("' is not a valid floating point value.");

struct TShortenCase {
    // cppcheck-suppress unusedStructMember ; read through GetParam()
    const char* name;
    std::string message;
    QString shown;  // the box's text; the details hold the whole text when they differ
};

// A quote of up to 81 characters stays whole; a longer one keeps 40 at each end around the
// ellipsis, so 82 become 81. A letter with its combining mark counts as one character. In the "ab
// " row the first 40 are 13 times "ab " and an "a" (39 + 1), the last 40 a blank and 13 times "ab
// ". The quote runs to the last apostrophe of the message: in "quote_inside_the_quote" the final
// 40 are 38 times "x" and "'s".
const TShortenCase kShortenCases[] = {
    {"short_quote_whole", Quoting("7", 10), "'" + Repeated("7", 10) + kTail},
    {"quote_at_the_limit_whole", Quoting("7", 81), "'" + Repeated("7", 81) + kTail},
    {"quote_one_past_the_limit_cut", Quoting("7", 82),
     "'" + Repeated("7", 40) + QChar(0x2026) + Repeated("7", 40) + kTail},
    {"cyrillic_quote_cut_by_characters", Quoting("ж", 1000),
     "'" + Repeated("ж", 40) + QChar(0x2026) + Repeated("ж", 40) + kTail},
    {"astral_character_not_split", Quoting("\xF0\x9F\x93\x9D", 500),
     "'" + Repeated("\xF0\x9F\x93\x9D", 40) + QChar(0x2026) + Repeated("\xF0\x9F\x93\x9D", 40) +
         kTail},
    {"combining_mark_stays_with_its_letter", Quoting("e\xCC\x81", 100),
     "'" + Repeated("e\xCC\x81", 40) + QChar(0x2026) + Repeated("e\xCC\x81", 40) + kTail},
    {"words_cut_in_the_middle", Quoting("ab ", 50000),
     "'" + Repeated("ab ", 13) + "a" + QChar(0x2026) + " " + Repeated("ab ", 13) + kTail},
    {"quote_inside_the_quote", "'" + std::string(100, 'x') + "'s' is bad",
     "'" + Repeated("x", 40) + QChar(0x2026) + Repeated("x", 38) + "'s' is bad."},
    {"short_message_without_quote_whole", std::string(300, 'm'), Repeated("m", 300) + "."},
    {"long_message_without_quote_cut", std::string(400, 'm'),
     Repeated("m", 150) + QChar(0x2026) + Repeated("m", 149) + "."},
};

// Makes gtest name the row in its output instead of dumping the bytes of the structure.
void PrintTo(const TShortenCase& row, std::ostream* out) {
    *out << row.name;
}

class LongQuote : public ::testing::TestWithParam<TShortenCase> {};

TEST_P(LongQuote, ShortenedInTheMiddleWithTheWholeInTheDetails) {
    // The full stop is added before the cut: 400 letters become 401 characters, of which 150 stay
    // in front and 149 letters with the stop behind. The row of 300 letters, 301 with its stop, is
    // still whole.
    const TErrorBoxContent content = ErrorBoxContent(GetParam().message);
    EXPECT_EQ(content.text, GetParam().shown);
    const QString whole = ErrorBoxText(GetParam().message);
    // Details are filled only when something was cut; otherwise they would repeat the text.
    EXPECT_EQ(content.details, content.text == whole ? QString() : whole);
}

INSTANTIATE_TEST_SUITE_P(ErrorBox, LongQuote, ::testing::ValuesIn(kShortenCases),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(ErrorBox, AFiftyThousandWordQuoteGivesABoxThatFitsTheScreen) {
    const std::string message = Quoting("слово ", 50000);
    ShowErrorBox(message);
    QMessageBox* shown = ShownBox();
    ASSERT_NE(shown, nullptr);
    const QString text = shown->text();
    const QString details = shown->detailedText();
    // The larger of the actual and the wanted size in each direction, so a box squeezed below what
    // its content asks for does not pass as fitting.
    const QSize size = shown->size().expandedTo(shown->sizeHint());
    // Everything needed is copied out first, because a dismissed box deletes itself; closing it
    // before the checks also leaves no modal box behind.
    shown->accept();
    EXPECT_TRUE(text.startsWith(QStringLiteral("'слово слово")));
    EXPECT_TRUE(text.contains(QChar(0x2026)));
    EXPECT_EQ(details, ErrorBoxText(message));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height(), screen.height());
}

}  // namespace
