// The error box: the full-stop rule on every kind of failure a slot can meet,
// and the box itself with its caption, icon and button.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "core/exceptions.h"
#include "tests/support/rows.h"
#include "tests/ui/ui_test_support.h"

namespace {

using vitrell_test::PrintTo;

// One row: an action that throws and the exact text expected on screen for it. The name labels the
// test and, through PrintTo, the row in a failure message.
struct TFailureCase {
    // cppcheck-suppress unusedStructMember ; read through GetParam()
    const char* name;
    // Held as a callable so that the throw happens inside ShowFailures, not while the table is
    // built.
    std::function<void()> fail;
    // cppcheck-suppress unusedStructMember ; read through GetParam()
    const char* shown;
};

// The rows pin the rule by last character: letters, digits, slash, question mark, colon and
// non-ASCII characters gain a full stop, so "a/" becomes "a/."; a full stop, blank, "!", comma,
// hyphen or closing parenthesis stays as it is, so "a-" remains "a-". An empty message stays
// empty, and so does the text for a thrown int, which carries no message.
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
    // Comparing the whole list checks the count as well as the text: a row expecting "" still
    // needs one recorded entry, since a list holding an empty string differs from an empty list.
    EXPECT_EQ(errors.texts, QStringList{QString::fromUtf8(GetParam().shown)});
}

INSTANTIATE_TEST_SUITE_P(ErrorBox, FailureShown, ::testing::ValuesIn(kFailures),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(ErrorBox, NothingIsShownWhenTheActionSucceeds) {
    TErrorRecorder errors;
    // Tells a silent success from an action that was never called.
    bool ran = false;
    ShowFailures([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST(ErrorBox, TheBoxHasTheTitleTheStopIconAndOneOkButton) {
    // Filled in while the box is open and checked afterwards. The starting values differ from the
    // expected ones, so a property that was never read cannot pass.
    struct {
        bool seen = false;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool ok = false;
        Qt::WindowModality modality = Qt::NonModal;
        Qt::TextFormat format = Qt::AutoText;
    } box;
    // Queued before the box opens, because ShowErrorBox holds this thread until the box closes;
    // the timer fires from the event loop the box runs.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr) {
            return;
        }
        box.seen = true;
        box.title = shown->windowTitle();
        box.text = shown->text();
        box.icon = shown->icon();
        box.buttons = static_cast<int>(shown->buttons().size());
        box.ok = shown->button(QMessageBox::Ok) != nullptr;
        box.modality = shown->windowModality();
        box.format = shown->textFormat();
        // Comes after the reads, as it closes the box and lets ShowErrorBox return.
        shown->accept();
    });
    // The tags would count as rich text under Qt::AutoText, and the missing full stop shows that
    // ShowErrorBox adds it itself.
    ShowErrorBox("'<b>1</b>' is not a valid floating point value");
    ASSERT_TRUE(box.seen);
    EXPECT_EQ(box.title, QStringLiteral("Vitrell"));
    EXPECT_EQ(box.text, QStringLiteral("'<b>1</b>' is not a valid floating point value."));
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, 1);
    EXPECT_TRUE(box.ok);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
}

}  // namespace
