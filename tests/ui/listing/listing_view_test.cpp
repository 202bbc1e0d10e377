// The listing area: the text it holds after appends, editing by keys and
// mouse, the clipboard, lazy painting and the memory guard of the run's
// listing over it.
#include "ui/listing/listing_view.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontDatabase>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "tests/support/qstring_print.h"
#include "tests/support/rows.h"
#include "ui/listing/listing_copy.h"
#include "ui/listing/listing_text.h"
#include "ui/listing/view_listing.h"
#include "ui/window/error_box.h"

// Failures print texts as text, cut short when long.
void PrintTo(const TListingView::TTextPos& pos, std::ostream* out) {
    *out << "{line " << pos.line << ", column " << pos.column << "}";
}

namespace {

using vitrell_test::PrintTo;

using TLines = std::vector<std::string>;

// The text a text area holds after these lines were added one by one.
QString Joined(const TLines& lines) {
    // Each line brings its own break, so {"a", "b"} gives "a\nb\n" and an empty list gives an
    // empty string. The expected texts below therefore end in a break wherever nothing was typed
    // after the last appended line.
    QString text;
    for (const std::string& line : lines)
        text += QString::fromStdString(line) + QChar('\n');
    return text;
}

// A line as the run writes them, different for every index.
std::string ListingLine(std::size_t i) {
    // Four of five indexes carry their number in the text. Indexes 4, 9, 14 and so on all give the
    // same single space, so a swap of two such lines would not show in a comparison.
    switch (i % 5) {
        case 0:
            return "X1.x [ " + std::to_string(i) + " ]= 4,96650248938901";
        case 1:
            return "X2.x [ " + std::to_string(i) + " ]= -8,33416779155454";
        case 2:
            return "X3.x [ " + std::to_string(i) + " ]= 16,0284253307036";
        case 3:
            return "X.t [ " + std::to_string(i) + " ]= 0,007";
        default:
            return " ";
    }
}

// GoogleTest builds a new fixture for each test, so a test starts with an empty view. The font's
// pixel size and the view's size are set here because the mouse tests turn line numbers into
// pixels, and the long-line test expects a certain number of characters in view.
class TListingViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        view.setFont(font);
        view.resize(345, 177);
        // The clipboard belongs to the whole application and outlives the fixture. Without this,
        // text copied by an earlier test could make a later check pass.
        QGuiApplication::clipboard()->clear();
    }

    // Adds straight to the view. The tests that need the run's listing and its budget build a
    // TViewListing over the same view instead.
    void Append(const TLines& lines) {
        for (const std::string& line : lines)
            view.AppendLine(line);
    }

    // The middle of a line on screen, at the left edge or past its end.
    QPoint LineStart(std::size_t line) const { return {0, RowY(line)}; }
    // The x is the last pixel column of the viewport, so the click falls past the text only where
    // the line ends within what is in view. A line wider than the viewport must be scrolled to its
    // end first.
    QPoint LineEnd(std::size_t line) const { return {view.viewport()->width() - 1, RowY(line)}; }
    int RowY(std::size_t line) const {
        const int height = view.fontMetrics().lineSpacing();
        return static_cast<int>(static_cast<int>(line) - view.verticalScrollBar()->value()) *
                   height +
               height / 2;
    }

    // The press and release are delivered before this returns, so a test can read the view
    // straight after it. Work that the view itself posts to the event loop still needs the events
    // processed.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&view, key, modifiers);
    }

    // A member, not a heap object. A test that gives it a parent must take it away again before
    // that parent is destroyed, because a QObject deletes its children and the fixture would then
    // destroy the view a second time.
    TListingView view;
};

// ---- what the view holds after Clear and AppendLine

struct TModelCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    // Appended in this order. The expected text is built from the same lines by Joined, so a row
    // needs no text of its own.
    TLines lines;
};

// The blank line " " and the empty line "" stand next to each other because they must read back as
// different lines. The line of 200000 bytes is larger than a 64 KiB block, and the short lines
// around it show that its neighbours stay apart from it.
const TModelCase kModelCases[] = {
    {"nothing_appended", {}},
    {"one_line", {"a"}},
    {"two_lines", {"a", "b"}},
    {"blank_and_empty_lines_kept", {" ", "", "  x  ", ""}},
    {"only_empty_lines", {"", "", ""}},
    {"cyrillic_utf8", {" Название: программа для изучения Vitrell", " Версия: 1.1.0.0"}},
    {"listing_lines",
     {"X1.x [ 1500 ]= 4,96650248938901", "X2.x [ 1500 ]= 8,33416779155454",
      "X3.x [ 1500 ]= 16,0284253307036", "X.t  [ 1500 ]= 10,5", " "}},
    {"line_longer_than_a_block", {"head", std::string(200000, 'w'), "tail"}},
};

class TModel : public TListingViewTest, public ::testing::WithParamInterface<TModelCase> {};

// Each appended line ends in a break, so an empty line follows the last one: two lines appended
// give a count of 3, and none give 1.
TEST_P(TModel, HoldsTheLinesEachFollowedByALineBreak) {
    const TModelCase& row = GetParam();
    Append(row.lines);
    EXPECT_EQ(view.PlainText(), Joined(row.lines));
    // An assertion rather than an expectation, so that the loop below does not ask for lines the
    // view does not have.
    ASSERT_EQ(view.LineCount(), row.lines.size() + 1);
    for (std::size_t i = 0; i < row.lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.LineText(i), QString::fromStdString(row.lines[i]));
    }
    EXPECT_EQ(view.LineText(row.lines.size()), QString());
}

// The append after Clear checks more than an empty text: "again" must fill the one line that is
// left. If Clear left a break or a stale line behind, the text would not be just "again\n".
TEST_P(TModel, ClearLeavesOneEmptyLine) {
    Append(GetParam().lines);
    view.Clear();
    EXPECT_EQ(view.LineCount(), 1u);
    EXPECT_EQ(view.PlainText(), QString());
    Append({"again"});
    EXPECT_EQ(view.PlainText(), QStringLiteral("again\n"));
}

// GoogleTest takes the row's name as part of the test's name, so names must be unique within a
// table and hold only letters, digits and underscores. The same goes for the other tables in these
// tests.
INSTANTIATE_TEST_SUITE_P(ListingView, TModel, ::testing::ValuesIn(kModelCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TListingViewTest, ManyLinesAcrossBlocksReadBackExactly) {
    // Enough lines to fill many blocks, by bytes and by count (the empty ones).
    TLines lines;
    // Every seventh line is empty, which makes about 4300 of the 30000. Such lines add to a
    // block's line count but bring no text.
    for (std::size_t i = 0; i < 30000; ++i)
        lines.push_back(i % 7 == 6 ? std::string() : ListingLine(i));
    Append(lines);
    ASSERT_EQ(view.LineCount(), lines.size() + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Compared by hand and left at the first difference. One lost line shifts all that follow,
        // and an expectation per line would then report thousands of failures.
        if (view.LineText(i) != QString::fromStdString(lines[i])) {
            ADD_FAILURE() << "line " << i << " reads " << view.LineText(i).toStdString();
            break;
        }
    }
    EXPECT_EQ(view.PlainText(), Joined(lines));
}

// The typed "xy" turns the empty last line into a line with text but no break after it. The next
// append has to end that line first: "a\nxy" becomes "a\nxy\nb\n", not "a\nxyb\n".
TEST_F(TListingViewTest, AppendAfterTypingInTheLastLineKeepsTheTypedLine) {
    Append({"a"});
    view.SetCaretPos({1, 0});
    QTest::keyClicks(&view, QStringLiteral("xy"));
    Append({"b"});
    EXPECT_EQ(view.PlainText(), QStringLiteral("a\nxy\nb\n"));
}

// ---- typing

struct TEditCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    TLines lines;
    // Set after the lines are appended and before the keys run, so it may also name the empty line
    // after the last break, as {1, 0} does for one appended line.
    TListingView::TTextPos caret;
    // Sends the row's keys to the view it is given. The table is built before any fixture exists,
    // so it cannot hold the view itself.
    std::function<void(TListingView&)> keys;
    // UTF-8, and the whole text, including the break that ends the last appended line. Rows that
    // start from an empty view therefore have no trailing break.
    const char* want;
    // Columns count UTF-16 units, not bytes: "aжё" ends at column 3 although it takes five bytes.
    TListingView::TTextPos wantCaret;
};

// Each row is one independent edit on a fresh view. Rows at the text's two ends expect no change
// at all, and rows with several steps type marker characters on the way, so that the places the
// caret passed through show up in the text.
const TEditCase kEditCases[] = {
    {"typing_into_the_empty_view",
     {},
     {0, 0},
     [](TListingView& v) { QTest::keyClicks(&v, QStringLiteral("abc")); },
     "abc",
     {0, 3}},
    {"typing_inserts_at_the_caret",
     {"abcdef"},
     {0, 3},
     [](TListingView& v) { QTest::keyClicks(&v, QStringLiteral("XY")); },
     "abcXYdef\n",
     {0, 5}},
    {"typing_cyrillic",
     {"ab"},
     {0, 1},
     [](TListingView& v) {
         // keyClicks knows only ASCII; these keys carry their text.
         for (const QString& letter : {QStringLiteral("ж"), QStringLiteral("ё")})
             QTest::sendKeyEvent(QTest::Click, &v, Qt::Key_unknown, letter, Qt::NoModifier);
     },
     "aжёb\n",
     {0, 3}},
    {"return_splits_the_line",
     {"abcdef"},
     {0, 3},
     [](TListingView& v) { QTest::keyClick(&v, Qt::Key_Return); },
     "abc\ndef\n",
     {1, 0}},
    {"keypad_enter_splits_the_line",
     {"abcdef"},
     {0, 6},
     [](TListingView& v) { QTest::keyClick(&v, Qt::Key_Enter, Qt::KeypadModifier); },
     "abcdef\n\n",
     {1, 0}},
    {"backspace_removes_the_character_before",
     {"abc"},
     {0, 2},
     [](TListingView& v) { QTest::keyClick(&v, Qt::Key_Backspace); },
     "ac\n",
     {0, 1}},
    {"backspace_at_line_start_joins_lines",
     {"abc", "def"},
     {1, 0},
     [](TListingView& v) { QTest::keyClick(&v, Qt::Key_Backspace); },
     "abcdef\n",
     {0, 3}},
    {"backspace_at_text_start_does_nothing",
     {"abc"},
     {0, 0},
     [](TListingView& v) { QTest::keyClick(&v, Qt::Key_Backspace); },
     "abc\n",
     {0, 0}},
    {"delete_removes_the_character_after",
     {"abc"},
     {0, 1},
     [](TListingView& v) { QTest::keyClick(&v, Qt::Key_Delete); },
     "ac\n",
     {0, 1}},
    {"delete_at_line_end_joins_the_next",
     {"abc", "def"},
     {0, 3},
     [](TListingView& v) { QTest::keyClick(&v, Qt::Key_Delete); },
     "abcdef\n",
     {0, 3}},
    {"delete_at_text_end_does_nothing",
     {"abc"},
     {1, 0},
     [](TListingView& v) { QTest::keyClick(&v, Qt::Key_Delete); },
     "abc\n",
     {1, 0}},
    {"typing_replaces_the_selection",
     {"abcdef"},
     {0, 1},
     [](TListingView& v) {
         // Two steps to the right from column 1 select "cd" after the caret's start at "b", that
         // is columns 1 to 3 holding "bc", and the typed Z takes their place: "a" + "Z" + "def".
         QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
         QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier);
         QTest::keyClicks(&v, QStringLiteral("Z"));
     },
     "aZdef\n",
     {0, 2}},
    {"backspace_deletes_a_selection_over_lines",
     {"abc", "def", "ghi"},
     {0, 1},
     [](TListingView& v) {
         // The selection runs from {0, 1} to {2, 1} and holds "bc\ndef\ng". Removing it joins what
         // is left of the first and third lines into "ahi".
         QTest::keyClick(&v, Qt::Key_Down, Qt::ShiftModifier);
         QTest::keyClick(&v, Qt::Key_Down, Qt::ShiftModifier);
         QTest::keyClick(&v, Qt::Key_Backspace);
     },
     "ahi\n",
     {0, 1}},
    {"shift_end_then_delete_empties_the_line_end",
     {"abcdef", "gh"},
     {0, 2},
     [](TListingView& v) {
         // Shift+End stops before the line break, so the deletion takes "cdef" and leaves "gh" on
         // its own line.
         QTest::keyClick(&v, Qt::Key_End, Qt::ShiftModifier);
         QTest::keyClick(&v, Qt::Key_Delete);
     },
     "ab\ngh\n",
     {0, 2}},
    {"home_and_end_move_within_the_line",
     {"abc", "defg"},
     {1, 2},
     [](TListingView& v) {
         // Home goes to column 0 and "<" moves the caret to 1. End then goes to column 5 of
         // "<defg", and ">" leaves the caret at 6.
         QTest::keyClick(&v, Qt::Key_Home);
         QTest::keyClicks(&v, QStringLiteral("<"));
         QTest::keyClick(&v, Qt::Key_End);
         QTest::keyClicks(&v, QStringLiteral(">"));
     },
     "abc\n<defg>\n",
     {1, 6}},
    {"ctrl_home_and_ctrl_end_reach_the_text_ends",
     {"abc", "def"},
     {1, 1},
     [](TListingView& v) {
         QTest::keyClick(&v, Qt::Key_Home, Qt::ControlModifier);
         QTest::keyClicks(&v, QStringLiteral("["));
         QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier);
         QTest::keyClicks(&v, QStringLiteral("]"));
     },
     "[abc\ndef\n]",
     {2, 1}},
    {"left_and_right_cross_line_breaks",
     {"ab", "cd"},
     {0, 2},
     [](TListingView& v) {
         // A line break counts as one step. Right goes from {0, 2} to {1, 0}, and typing "1" moves
         // on to {1, 1}. The first Left returns to {1, 0} and the second crosses back to {0, 2},
         // where "2" is typed.
         QTest::keyClick(&v, Qt::Key_Right);
         QTest::keyClicks(&v, QStringLiteral("1"));
         QTest::keyClick(&v, Qt::Key_Left);
         QTest::keyClick(&v, Qt::Key_Left);
         QTest::keyClicks(&v, QStringLiteral("2"));
     },
     "ab2\n1cd\n",
     {0, 3}},
    {"down_and_up_move_between_lines",
     {"abc", "def", "ghi"},
     {0, 0},
     [](TListingView& v) {
         // Down twice reaches {2, 0}, and the typed "v" puts the caret after one character. Up
         // keeps that place across the line, so "^" goes in after the "d".
         QTest::keyClick(&v, Qt::Key_Down);
         QTest::keyClick(&v, Qt::Key_Down);
         QTest::keyClicks(&v, QStringLiteral("v"));
         QTest::keyClick(&v, Qt::Key_Up);
         QTest::keyClicks(&v, QStringLiteral("^"));
     },
     "abc\nd^ef\nvghi\n",
     {1, 2}},
    {"down_past_a_short_line_ends_on_it",
     {"abcdefgh", "", "abcdefgh"},
     {0, 8},
     [](TListingView& v) {
         // The line below is empty, so the caret cannot keep column 8 and comes to rest at column
         // 0 of it.
         QTest::keyClick(&v, Qt::Key_Down);
         QTest::keyClicks(&v, QStringLiteral("x"));
     },
     "abcdefgh\nx\nabcdefgh\n",
     {1, 1}},
    {"typed_line_breaks_then_text",
     {},
     {0, 0},
     [](TListingView& v) {
         // Two breaks in a row leave an empty line between "a" and "b", and there is no break at
         // the end because nothing was appended.
         QTest::keyClicks(&v, QStringLiteral("a"));
         QTest::keyClick(&v, Qt::Key_Return);
         QTest::keyClick(&v, Qt::Key_Return);
         QTest::keyClicks(&v, QStringLiteral("b"));
     },
     "a\n\nb",
     {2, 1}},
    {"ctrl_z_takes_back_a_typed_word",
     {"ab"},
     {0, 1},
     [](TListingView& v) {
         // Three characters typed in a row form one undo step: a single Ctrl+Z removes "xyz" as a
         // whole and puts the caret back at column 1.
         QTest::keyClicks(&v, QStringLiteral("xyz"));
         QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
     },
     "ab\n",
     {0, 1}},
    {"ctrl_z_takes_back_a_line_break",
     {"abcdef"},
     {0, 3},
     [](TListingView& v) {
         // The line break is an undo step of its own. Taking it back joins the lines and returns
         // the caret to the place of the split.
         QTest::keyClick(&v, Qt::Key_Return);
         QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
     },
     "abcdef\n",
     {0, 3}},
    {"ctrl_z_twice_takes_back_two_edits_in_turn",
     {"abc"},
     {0, 3},
     [](TListingView& v) {
         // The edits are undone last first: "abcd" loses its "a" to Delete, the first Ctrl+Z
         // brings that back, the second takes away the "d". End then moves the caret to a known
         // place, so the row does not depend on where the undo left it.
         QTest::keyClicks(&v, QStringLiteral("d"));
         QTest::keyClick(&v, Qt::Key_Home);
         QTest::keyClick(&v, Qt::Key_Delete);
         QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
         QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
         QTest::keyClick(&v, Qt::Key_End);
     },
     "abc\n",
     {0, 3}},
    {"ctrl_y_does_an_undone_deletion_again",
     {"abc", "def"},
     {0, 1},
     [](TListingView& v) {
         // The selection from {0, 1} to {1, 1} is "bc\nd". Deleting it gives "aef", the undo
         // restores both lines, and the redo must remove the same stretch again and leave nothing
         // selected.
         QTest::keyClick(&v, Qt::Key_Down, Qt::ShiftModifier);
         QTest::keyClick(&v, Qt::Key_Delete);
         QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
         QTest::keyClick(&v, Qt::Key_Y, Qt::ControlModifier);
     },
     "aef\n",
     {0, 1}},
};

class TEditing : public TListingViewTest, public ::testing::WithParamInterface<TEditCase> {};

// The text, the caret and the selection are checked together, since an edit can get the text right
// and still leave the caret or a stale selection behind.
TEST_P(TEditing, KeysChangeTheTextAsInATextArea) {
    const TEditCase& row = GetParam();
    Append(row.lines);
    view.SetCaretPos(row.caret);
    row.keys(view);
    EXPECT_EQ(view.PlainText(), QString::fromUtf8(row.want));
    EXPECT_EQ(view.CaretPos(), row.wantCaret);
    EXPECT_FALSE(view.HasSelection());
}

INSTANTIATE_TEST_SUITE_P(ListingView, TEditing, ::testing::ValuesIn(kEditCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The view and a plain vector get the same two edits and must end up equal. The lines lie far from
// both ends, so the edits have to find their place among many blocks, and a damaged neighbour
// would show in the full comparison.
TEST_F(TListingViewTest, EditsDeepInsideALongListingTouchOnlyTheirLines) {
    TLines lines;
    for (std::size_t i = 0; i < 20000; ++i)
        lines.push_back(ListingLine(i));
    Append(lines);
    view.SetCaretPos({12345, 4});
    Key(Qt::Key_Return);
    view.SetCaretPos({9000, 0});
    Key(Qt::Key_Backspace);
    // The same edits on the plain lines.
    lines[12345] = lines[12345].substr(0, 4);
    // The tail is taken from a newly made line because lines[12345] has already been cut to its
    // first four characters, "X1.x".
    lines.insert(lines.begin() + 12346, ListingLine(12345).substr(4));
    lines[8999] += lines[9000];
    lines.erase(lines.begin() + 9000);
    EXPECT_EQ(view.LineCount(), lines.size() + 1);
    EXPECT_EQ(view.PlainText(), Joined(lines));
    // The view still has to know where its text ends after edits in the middle: the next append
    // fills the empty last line, whose index is lines.size().
    Append({"after"});
    EXPECT_EQ(view.LineText(lines.size()), QStringLiteral("after"));
}

// More lines are pasted than the listing holds, so the insertion cannot fit into the room of the
// place it goes to.
TEST_F(TListingViewTest, PastingManyLinesIntoALongListingKeepsEveryLine) {
    TLines lines;
    for (std::size_t i = 0; i < 8000; ++i)
        lines.push_back(ListingLine(i));
    Append(lines);
    TLines pasted;
    QString clip;
    for (std::size_t i = 0; i < 9000; ++i) {
        // Appended rather than "p" + text: GCC 12 at -O3 takes the prepend
        // inside std::char_traits for an overlapping copy (-Werror=restrict).
        std::string line;
        // Every third pasted line stays empty, 3000 of the 9000, so the paste also has to keep
        // lines that carry nothing but their break.
        if (i % 3 != 0)
            line.append("p").append(std::to_string(i));
        pasted.push_back(line);
        clip += QString::fromStdString(pasted.back()) + QChar('\n');
    }
    QGuiApplication::clipboard()->setText(clip);
    view.SetCaretPos({4000, 0});
    Key(Qt::Key_V, Qt::ControlModifier);
    lines.insert(lines.begin() + 4000, pasted.begin(), pasted.end());
    EXPECT_EQ(view.LineCount(), lines.size() + 1);
    EXPECT_EQ(view.PlainText(), Joined(lines));
    EXPECT_EQ(view.CaretPos(), (TListingView::TTextPos{4000 + pasted.size(), 0}));

    // Everything selected and deleted leaves the one empty line.
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(view.LineCount(), 1u);
    EXPECT_EQ(view.PlainText(), QString());
    Append({"a"});
    EXPECT_EQ(view.PlainText(), QStringLiteral("a\n"));
}

// ---- the clipboard

TEST_F(TListingViewTest, CtrlCCopiesTheSelectionExactly) {
    Append({"X1.x [ 1 ]= 0,1", " ", "", "Max( X1[i].X )= 2"});
    // The first call places the caret, and the second, with true, moves it and keeps the first
    // place as the selection's start. Column 5 is the bracket after "X1.x ", and column 3 of the
    // last line follows "Max".
    view.SetCaretPos({0, 5});
    view.SetCaretPos({3, 3}, true);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("[ 1 ]= 0,1\n \n\nMax"));
    // Copying leaves the text and the selection as they were.
    EXPECT_EQ(view.SelectedText(), QStringLiteral("[ 1 ]= 0,1\n \n\nMax"));
    // Four appended lines and the empty one after them: the copy removed nothing.
    EXPECT_EQ(view.LineCount(), 5u);
}

// The selection reaches the empty last line, so the copied text keeps its final break.
TEST_F(TListingViewTest, CtrlACtrlCCopiesTheWholeText) {
    const TLines lines = {" Название: программа", "", " ", "X.t  [ 1500 ]= 10,5"};
    Append(lines);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Joined(lines));
    EXPECT_EQ(view.SelectedText(), view.PlainText());
}

// The cut stretch "bc\nde" includes a line break, so what remains of the two lines is joined into
// "af". The caret stays where the selection began.
TEST_F(TListingViewTest, CtrlXCutsTheSelection) {
    Append({"abc", "def"});
    view.SetCaretPos({0, 1});
    view.SetCaretPos({1, 2}, true);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc\nde"));
    EXPECT_EQ(view.PlainText(), QStringLiteral("af\n"));
    EXPECT_EQ(view.CaretPos(), (TListingView::TTextPos{0, 1}));
}

TEST_F(TListingViewTest, CtrlVPastesLinesWhateverTheirBreaks) {
    Append({"abc"});
    view.SetCaretPos({0, 1});
    QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\r3\n4"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.PlainText(), QStringLiteral("a1\n2\n3\n4bc\n"));
    EXPECT_EQ(view.CaretPos(), (TListingView::TTextPos{3, 1}));
}

// The selection "c\nd" goes before the pasted text comes in, which leaves "ab" + "X" + "ef" on a
// single line.
TEST_F(TListingViewTest, PasteReplacesTheSelection) {
    Append({"abc", "def"});
    view.SetCaretPos({0, 2});
    view.SetCaretPos({1, 1}, true);
    QGuiApplication::clipboard()->setText(QStringLiteral("X"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(view.PlainText(), QStringLiteral("abXef\n"));
}

TEST_F(TListingViewTest, CopyThatDoesNotFitThrowsAndLeavesTheClipboard) {
    Append({"abc", "def", "ghi"});
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Refuses whatever is asked, so the copy fails on its first request however small the text is.
    view.SetFitsInMemory([](std::uint64_t) { return false; });
    view.SelectAll();
    try {
        // Called directly, Copy lets the exception through to its caller. Turning it into an error
        // box is checked with the key in the next test.
        view.Copy();
        ADD_FAILURE() << "no EOutOfMemory";
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), "Out of memory");
    }
    // The room is asked for before the clipboard is touched, so a refused copy does not cost the
    // user what was there.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    view.SetFitsInMemory({});
    EXPECT_EQ(view.PlainText(), QStringLiteral("abc\ndef\nghi\n"));
}

TEST_F(TListingViewTest, CtrlCThatDoesNotFitShowsTheErrorBox) {
    QStringList shown;
    // The sink takes the text that the box would show. It refers to a local variable, so it has to
    // be removed before the test ends.
    SetErrorSink([&](const QString& text) { shown << text; });
    Append({"abc", "def"});
    view.SetFitsInMemory([](std::uint64_t) { return false; });
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    SetErrorSink({});
    // The exception's message has no full stop; the box's text has one.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Out of memory.")});
    view.SetFitsInMemory({});
    EXPECT_EQ(view.PlainText(), QStringLiteral("abc\ndef\n"));
}

TEST_F(TListingViewTest, RequestThatCannotBeMetIsToldInTheErrorBox) {
    // The copy fits; another program's request is handed the copy's own
    // bytes, whatever the memory left. Converting it for this program's
    // paste (two bytes a character) does not fit: that request alone gets
    // nothing, and the box says why instead of nobody being told.
    TLines lines;
    for (std::size_t i = 0; i < 20000; ++i)
        lines.push_back(ListingLine(i));
    Append(lines);
    const QString whole = Joined(lines);
    // Room for the copy itself but not for its conversion. The listing is ASCII with 483112
    // characters, so its UTF-8 form takes 483112 bytes and the converted text 966224. This formula
    // gives 863932, which lies between the two. With far fewer lines the fixed part would let both
    // fit.
    auto room = static_cast<std::uint64_t>(whole.size()) * 3 / 2 + (std::uint64_t{17} << 13);
    // Holds room by reference, so raising it further down changes the answer without setting the
    // function again.
    view.SetFitsInMemory([&](std::uint64_t bytes) { return bytes <= room; });
    view.SelectAll();
    ASSERT_TRUE(view.Copy());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasText());
    // This format hands over the stored bytes and must work while the limit is in force. It is
    // read before text() so that the refusal below belongs to the conversion alone.
    EXPECT_EQ(data->data(QStringLiteral("text/plain;charset=utf-8")), whole.toUtf8());

    QStringList shown;
    SetErrorSink([&](const QString& text) { shown << text; });
    // The request that finds no room comes back empty, without an exception reaching the caller.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    // Lets a message that waits for the event loop reach the sink before the sink is removed.
    QCoreApplication::processEvents();
    SetErrorSink({});
    EXPECT_EQ(shown, QStringList{ErrorBoxText(kCopyTooLargeToHandOver)});
    // A later request, once memory is there, gets the text; the listing stays.
    room = UINT64_MAX;
    // The earlier refusal must not be remembered: the clipboard still holds the copy and converts
    // it on this request.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);
    EXPECT_EQ(view.PlainText(), whole);
}

// A copy large enough to show its progress, and what is given during it:
// keys typed meanwhile are dropped rather than typed into the listing
// afterwards (they once replaced the whole selection there), Esc cancels it,
// and a change of the text meanwhile cancels it too. A cancelled copy leaves
// the clipboard as it was; a cancelled cut removes nothing.
TEST_F(TListingViewTest, InputGivenDuringALargeCopyDoesNotActAfterIt) {
    TLines lines;
    std::uint64_t bytes = 0;
    // Adds lines until the text has passed the size that is still copied in one go, counting one
    // byte for each break. At or below that size no progress would be shown and nothing could
    // happen during the copy.
    for (std::size_t i = 0; bytes <= kCopyInOneGoBytes; ++i) {
        lines.push_back(ListingLine(i));
        bytes += lines.back().size() + 1;
    }
    Append(lines);
    const QString whole = Joined(lines);
    QWidget window;
    // The view sits inside a window here, as it does in the program. The window is a local
    // variable, so the view has to leave it before the test returns.
    view.setParent(&window);
    struct TRow {
        const char* name;
        // Must only post its input. Anything done at once would act before the copy, which itself
        // waits in the event queue.
        std::function<void(TListingView&)> during;
        // Whether the row cuts with Ctrl+X rather than copies with Ctrl+C.
        bool cut;
        // Whether the clipboard ends up with the listing, or keeps the text it had before.
        bool copied;
        const char* added;  // what the text has gained at its end
    };
    const TRow rows[] = {
        {"typed_keys_dropped",
         [](TListingView& v) {
             // Posted, so the keys arrive while the copy is running. If they were kept for later,
             // "9" would replace the selected listing and the text check would fail.
             for (const Qt::Key key : {Qt::Key_9, Qt::Key_9, Qt::Key_Return})
                 QCoreApplication::postEvent(
                     &v, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier,
                                       QString(QChar(key == Qt::Key_9 ? '9' : '\r'))));
         },
         false, true, ""},
        {"escape_cancels",
         [](TListingView& v) {
             // Tried on a cut because there is more to lose: a cancelled one must leave the
             // clipboard and the selected text alone.
             QCoreApplication::postEvent(
                 &v, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
         },
         true, false, ""},
        {"text_change_cancels",
         [](TListingView& v) {
             // A queued call runs from the event loop, that is, in the midst of the copy. The line
             // it appends stays in the text, although the copy is given up.
             QMetaObject::invokeMethod(
                 &v, [&v] { v.AppendLine("later"); }, Qt::QueuedConnection);
         },
         false, false, "later\n"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Filled anew for each row, since the row before may have added a line.
        view.Clear();
        Append(lines);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        Key(Qt::Key_A, Qt::ControlModifier);
        Key(row.cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        // The copy is posted by the key; what is posted now comes during it.
        bool dialogShown = false;
        // Queued after the copy and before the row's own input. Events for one object are
        // delivered in the order they were posted, so this looks for the dialog before Esc or the
        // changed text can close it.
        QMetaObject::invokeMethod(
            &view,
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    dialogShown |= widget->objectName() == QStringLiteral("copyProgress") &&
                                   widget->isVisible();
            },
            Qt::QueuedConnection);
        row.during(view);
        // Runs everything posted above: the copy, the look at the dialog and the row's input. Both
        // results are settled when it returns.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogShown);
        // Compared as a whole, not printed: the texts are 32 MB.
        EXPECT_TRUE(QGuiApplication::clipboard()->text() ==
                    (row.copied ? whole : QStringLiteral("before")));
        // The text is the whole listing in every row, the cancelled cut included, plus what the
        // row appended itself.
        EXPECT_TRUE(view.PlainText() == whole + QString::fromUtf8(row.added));
    }
    // Takes the view out before the window is destroyed, as the window would otherwise delete a
    // member of the fixture.
    view.setParent(nullptr);
}

TEST_F(TListingViewTest, UndoBringsBackAListingReplacedByOneTypedKey) {
    // More than 16 MB of lines: an edit this large once kept no undo.
    TLines lines;
    // These lines make 17691112 characters with their breaks, a little over 16 MB.
    for (std::size_t i = 0; i < 700000; ++i)
        lines.push_back(ListingLine(i));
    Append(lines);
    const QString before = view.PlainText();
    Key(Qt::Key_A, Qt::ControlModifier);
    // With everything selected, a single key removes the whole listing. This is the largest loss
    // one keystroke can cause, and one Ctrl+Z has to mend it.
    QTest::keyClicks(&view, QStringLiteral("q"));
    ASSERT_EQ(view.PlainText(), QStringLiteral("q"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.LineCount(), lines.size() + 1);
    EXPECT_EQ(view.PlainText(), before);
    // The undo also selects the restored text again, as it was when the key was typed.
    EXPECT_EQ(view.SelectedText(), before);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(view.PlainText(), QStringLiteral("q"));
}

struct TWordCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    const char* line;
    // Counted in UTF-16 units, as is the expected column.
    qsizetype column;
    Qt::Key key;
    qsizetype want;
};

// In "alpha beta" the second word starts at 6 and the text ends at 10. In the number row, "4,966"
// starts at 12 and the next word at 18, so a stop at the comma would give a smaller column. "два"
// starts at column 5, though its first byte is the tenth.
const TWordCase kWordCases[] = {
    {"right_goes_to_the_next_word_start", "alpha beta", 1, Qt::Key_Right, 6},
    {"right_from_the_last_word_goes_to_the_end", "alpha beta", 7, Qt::Key_Right, 10},
    {"left_goes_to_the_word_start", "alpha beta", 8, Qt::Key_Left, 6},
    {"left_from_a_word_start_goes_to_the_previous", "alpha beta", 6, Qt::Key_Left, 0},
    {"a_number_with_a_decimal_comma_is_one_word", "X1.x [ 7 ]= 4,966 end", 12, Qt::Key_Right, 18},
    {"cyrillic_words", "один два", 0, Qt::Key_Right, 5},
};

class TWordMoves : public TListingViewTest, public ::testing::WithParamInterface<TWordCase> {};

TEST_P(TWordMoves, CtrlArrowsMoveByWords) {
    const TWordCase& row = GetParam();
    Append({row.line});
    view.SetCaretPos({0, row.column});
    Key(row.key, Qt::ControlModifier);
    EXPECT_EQ(view.CaretPos(), (TListingView::TTextPos{0, row.want}));
}

INSTANTIATE_TEST_SUITE_P(ListingView, TWordMoves, ::testing::ValuesIn(kWordCases),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- the keys the view keeps from the window

TEST_F(TListingViewTest, EnterIsTypedNotTakenByTheDefaultButton) {
    // A key press that a widget does not accept goes on to its parent, and QDialog answers Return
    // by clicking the default button. The click count therefore tells whether the view kept the
    // key.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    view.setParent(&dialog);
    layout->addWidget(&view);
    layout->addWidget(ok);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    Append({"ab"});
    view.SetCaretPos({0, 1});
    Key(Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(view.PlainText(), QStringLiteral("a\nb\n"));
    // The layout has made the view a child of the dialog, so it is taken out before the dialog
    // goes.
    view.setParent(nullptr);
}

// Before a shortcut fires, Qt asks the focused widget with a ShortcutOverride event. Accepting it
// makes the key arrive as an ordinary press, which is how the view keeps keys that the window has
// also claimed.
TEST_F(TListingViewTest, WindowShortcutsDoNotStealEditingKeys) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    view.setParent(&window);
    layout->addWidget(&view);
    int fired = 0;
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_A),
          QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_X)}) {
        auto* shortcut = new QShortcut(keys, &window);
        QObject::connect(shortcut, &QShortcut::activated, [&] { ++fired; });
    }
    // A shortcut of the window can only fire while that window is active. Without showing it,
    // activating it and giving the view the focus, the count would stay 0 whatever the view did.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    view.setFocus();
    Append({"ab"});
    view.SetCaretPos({0, 1});
    Key(Qt::Key_Return);
    Key(Qt::Key_Home);
    Key(Qt::Key_X);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(fired, 0);
    // Return splits "ab" into "a" and "b", Home stays at the start of the second line, and the X
    // key types "x" there.
    EXPECT_EQ(view.PlainText(), QStringLiteral("a\nxb\n"));
    EXPECT_EQ(view.SelectedText(), view.PlainText());
    view.setParent(nullptr);
}

TEST_F(TListingViewTest, AltLetterIsLeftToTheButtonsAccelerators) {
    // Alt+О must open the About text even while the listing has the focus.
    for (const QString& letter : {QStringLiteral("о"), QStringLiteral("x")}) {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_unknown, Qt::AltModifier, letter);
        // The event is marked as not accepted first, so an accepted state afterwards can only come
        // from the view.
        override.ignore();
        QCoreApplication::sendEvent(&view, &override);
        EXPECT_FALSE(override.isAccepted()) << letter.toStdString();
    }
}

// ---- the mouse

TEST_F(TListingViewTest, ClickPlacesTheCaretAndShiftClickSelects) {
    Append({"first", "second", "third"});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, LineStart(1));
    EXPECT_EQ(view.CaretPos(), (TListingView::TTextPos{1, 0}));
    // Shift keeps the start at {1, 0} from the click before and moves the caret to the end of
    // "third".
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, LineEnd(2));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("second\nthird"));
    // A click below the last line lands on it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, LineEnd(40));
    EXPECT_EQ(view.CaretPos(), (TListingView::TTextPos{3, 0}));
}

TEST_F(TListingViewTest, DragSelectsFromPressToPointer) {
    Append({"first", "second", "third"});
    // Pressed past the end of "first", so the selection starts at {0, 5} and its first character
    // is that line's break.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, LineEnd(0));
    // A move has no button of its own; the left button stands among those held down, which tells a
    // drag from a mere passing of the pointer.
    QMouseEvent move(QEvent::MouseMove, LineStart(2), view.viewport()->mapToGlobal(LineStart(2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, LineStart(2));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("\nsecond\n"));
}

// After the undo the removed stretch is selected again and not just put back, so the user can see
// what returned.
TEST_F(TListingViewTest, UndoBringsBackADeletedSelectionSelected) {
    Append({"abc", "def"});
    view.SetCaretPos({0, 1});
    view.SetCaretPos({1, 2}, true);
    Key(Qt::Key_Backspace);
    ASSERT_EQ(view.PlainText(), QStringLiteral("af\n"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.PlainText(), QStringLiteral("abc\ndef\n"));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("bc\nde"));
}

// Clear starts a new text to which the old records do not apply. Undoing the typed "x" now would
// remove something at column 3 of "run" or fail to find its place.
TEST_F(TListingViewTest, ClearForgetsTheEditsToUndo) {
    Append({"abc"});
    view.SetCaretPos({0, 3});
    QTest::keyClicks(&view, QStringLiteral("x"));
    view.Clear();
    Append({"run"});
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(view.PlainText(), QStringLiteral("run\n"));
}

TEST_F(TListingViewTest, DragPastTheBottomScrollsAndSelects) {
    TLines lines;
    for (std::size_t i = 0; i < 200; ++i)
        lines.push_back(ListingLine(i));
    Append(lines);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, LineStart(0));
    // Below the viewport's bottom edge, with the button still held.
    const QPoint below(5, view.viewport()->height() + 40);
    QMouseEvent move(QEvent::MouseMove, below, view.viewport()->mapToGlobal(below), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    // Read before the scrolling starts: the number of lines on the first screen, which the caret
    // has to get past.
    const int visible = view.verticalScrollBar()->pageStep();
    // Only one move event is sent, so the view has to go on scrolling by itself while the pointer
    // rests outside. The wait gives its event loop time for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.verticalScrollBar()->value() > 3; }));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, below);
    EXPECT_GT(view.CaretPos().line, static_cast<std::size_t>(visible));
    // The selection still starts where the button went down.
    EXPECT_EQ(view.SelectedText().count(QChar('\n')), static_cast<qsizetype>(view.CaretPos().line));
    // The text begins with the whole first line, so scrolling has not moved the selection's start.
    EXPECT_TRUE(view.SelectedText().startsWith(view.LineText(0) + QChar('\n')));
}

TEST_F(TListingViewTest, ClicksOnAVeryLongLineFindTheirColumn) {
    // 20000 times 6 characters make a line of 120000, longer than a 64 KiB block and far wider
    // than the viewport.
    const std::string longLine = [] {
        std::string text;
        for (int i = 0; i < 20000; ++i)
            text += "ab cd ";
        return text;
    }();
    Append({longLine, "short"});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.SetCaretPos({0, 0});
    // Scrolls sideways to the line's end, which the two clicks below need: the end of the text has
    // to be in view.
    Key(Qt::Key_End);
    EXPECT_GT(view.horizontalScrollBar()->value(), 0);
    // Past the end of the text, and at the left edge of what is in view.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, LineEnd(0));
    EXPECT_EQ(view.CaretPos(), (TListingView::TTextPos{0, 120000}));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, LineStart(0));
    const qsizetype column = view.CaretPos().column;
    // The exact column depends on the font's widths. At 11 pixels the viewport shows more than 10
    // and fewer than 100 characters, so the left edge must fall between columns 119900 and 119990.
    EXPECT_GT(column, 120000 - 100);
    EXPECT_LT(column, 120000 - 10);
    QTest::keyClicks(&view, QStringLiteral("Z"));
    // The column that the click reported must be the one the typed letter goes to.
    EXPECT_EQ(view.LineText(0), QString::fromStdString(longLine).insert(column, QChar('Z')));
}

// The click falls past the end of the line, where there is no word under the pointer, and the last
// word is taken.
TEST_F(TListingViewTest, DoubleClickSelectsAWord) {
    Append({"alpha beta"});
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, LineEnd(0));
    EXPECT_EQ(view.SelectedText(), QStringLiteral("beta"));
}

// ---- scrolling and painting

TEST_F(TListingViewTest, CaretKeysScrollToKeepTheCaretInView) {
    TLines lines;
    for (std::size_t i = 0; i < 1000; ++i)
        lines.push_back(ListingLine(i));
    Append(lines);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QScrollBar* vertical = view.verticalScrollBar();
    const int visible = vertical->pageStep();
    ASSERT_GT(visible, 1);
    // The bar counts lines, and the empty line after the last break counts too: 1000 appended make
    // 1001.
    EXPECT_EQ(vertical->maximum(), 1001 - visible);

    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.CaretPos(), (TListingView::TTextPos{1000, 0}));
    EXPECT_EQ(vertical->value(), vertical->maximum());

    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(vertical->value(), 0);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(view.CaretPos().line, static_cast<std::size_t>(visible));
    EXPECT_LE(vertical->value(), static_cast<int>(view.CaretPos().line));
    EXPECT_GT(vertical->value() + visible, static_cast<int>(view.CaretPos().line));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(view.CaretPos().line, 0u);
}

TEST_F(TListingViewTest, WheelScrollsTheLines) {
    TLines lines(500, "line");
    Append(lines);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QPoint at(10, 10);
    // An angle of -120 is one notch of an ordinary wheel towards the user. The bar's unit is a
    // line, so its value must rise by just the number of lines set for a notch.
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(view.verticalScrollBar()->value(), QApplication::wheelScrollLines());
}

// Counts paints, so that a test sees appends leave the screen alone.
class TCountingView : public TListingView {
public:
    int paints = 0;

protected:
    // Counts first and then lets the view paint as usual, since the test also examines the
    // picture.
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        TListingView::paintEvent(e);
    }
};

TEST(ListingViewPaint, AppendsPaintOnceTheEventLoopRuns) {
    TCountingView view;
    view.resize(345, 177);
    QPalette palette = view.palette();
    // The colours are fixed so that the pixel checks do not depend on the desktop's theme.
    palette.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::Text, Qt::black);
    view.setPalette(palette);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Showing the window causes paints of its own. They are run off here, before the count is set
    // to zero.
    QCoreApplication::processEvents();
    view.paints = 0;

    for (std::size_t i = 0; i < 100000; ++i)
        view.AppendLine(ListingLine(i));
    // Far below the first screen: only its length can size the horizontal bar.
    view.AppendLine(std::string(300, 'w'));
    // No events have been processed since the reset, so a paint counted here would have come from
    // within AppendLine.
    EXPECT_EQ(view.paints, 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return view.paints > 0; }));
    // The 100001 appends may ask for as many repaints, but these are merged. Painting once per
    // line would make a long run slow.
    EXPECT_LE(view.paints, 2);
    QScrollBar* vertical = view.verticalScrollBar();
    // 100000 numbered lines, the wide one and the empty last line make 100002.
    EXPECT_EQ(vertical->maximum(), 100002 - vertical->pageStep());
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);

    // The first screen shows text in the text colour on the palette's base.
    const QImage shot = view.viewport()->grab().toImage();
    // Black text on a base of lightness 240 gives pixels well under 80 somewhere. The search ends
    // at the first one.
    bool text = false;
    for (int y = 0; y < shot.height() && !text; ++y)
        for (int x = 0; x < shot.width() && !text; ++x)
            text = shot.pixelColor(x, y).lightness() < 80;
    EXPECT_TRUE(text);
    EXPECT_EQ(shot.pixelColor(shot.width() - 1, shot.height() - 1), QColor(0xF0, 0xF0, 0xF0));
}

// ---- what assistive tools read

TEST_F(TListingViewTest, AssistiveToolsReadTheTextByOffsets) {
    // Cyrillic, a character beyond the basic plane, empty lines, and enough
    // lines to span blocks.
    TLines lines = {"ab", "жё", "", "\xF0\x9F\x98\x80x"};
    for (std::size_t i = 0; i < 6000; ++i)
        lines.push_back(ListingLine(i));
    Append(lines);
    view.setObjectName(QStringLiteral("mmemo"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("mmemo"));
    EXPECT_TRUE(accessible->state().editable);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);

    const QString whole = Joined(lines);
    // Offsets count UTF-16 units, as QString does, so the size of the joined text is the expected
    // number and its positions serve as offsets directly.
    ASSERT_EQ(text->characterCount(), whole.size());
    EXPECT_EQ(accessible->text(QAccessible::Value), whole);
    const int size = static_cast<int>(whole.size());
    // The ranges cover the first line alone, several breaks with the empty line, the surrogate
    // pair, the very end of the text, and a long stretch in the middle.
    for (const auto& [from, to] : {std::pair{0, 2}, std::pair{1, 7}, std::pair{3, 12},
                                   std::pair{size - 40, size}, std::pair{70000, 90000}}) {
        SCOPED_TRACE(from);
        EXPECT_EQ(text->text(from, to), whole.mid(from, to - from));
    }
    // Places and offsets agree everywhere but inside the surrogate pair.
    for (int offset = 0; offset < 200; ++offset) {
        // The first three lines take 3 + 3 + 1 = 7 units, so the pair fills offsets 7 and 8.
        // Offset 8 is inside it and the caret moves to the character's start, so it cannot read
        // back as 8.
        if (offset == 8)
            continue;
        text->setCursorPosition(offset);
        EXPECT_EQ(text->cursorPosition(), offset);
    }
    text->setCursorPosition(size);
    // The offset after the last character belongs to the empty last line.
    EXPECT_EQ(view.CaretPos(), (TListingView::TTextPos{lines.size(), 0}));

    // The end is not part of the selection: 3 to 12 takes nine units.
    text->setSelection(0, 3, 12);
    EXPECT_EQ(view.SelectedText(), whole.mid(3, 9));
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(3, 12));
    // Offset 4 lies in the second line, which runs from 3 to 6 with its break counted in.
    EXPECT_EQ(text->textAtOffset(4, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("жё\n"));
    EXPECT_EQ(std::pair(start, end), std::pair(3, 6));
    // One past the first "X2.x" found is inside the name, and the word ends before the dot.
    EXPECT_EQ(text->textAtOffset(static_cast<int>(whole.indexOf(QStringLiteral("X2.x"))) + 1,
                                 QAccessible::WordBoundary, &start, &end),
              QStringLiteral("X2"));
}

// ---- the run's listing over the view

TEST_F(TListingViewTest, ViewListingClearsAndAppends) {
    // Holds on to the same view, so its Clear also removes the "old" line that was appended past
    // it.
    TViewListing listing(view);
    Append({"old"});
    listing.Clear();
    listing.Append("X1.x [ 0 ]= 0,1");
    listing.Append(" ");
    EXPECT_EQ(view.PlainText(), QStringLiteral("X1.x [ 0 ]= 0,1\n \n"));
}

struct TBudgetCase {
    // cppcheck-suppress unusedStructMember ; read by the row-name generator
    const char* name;
    // Bytes the fake budget gives before it refuses.
    std::uint64_t budget;
};

// Even with a budget of 0 the test wants at least one line to be kept, so a cleared view must take
// some text before it asks for room.
const TBudgetCase kBudgetCases[] = {
    {"refused_at_the_first_growth", 0},
    {"refused_after_some_blocks", 300000},
    {"refused_after_many_blocks", 2000000},
};

class TMemoryGuard : public TListingViewTest, public ::testing::WithParamInterface<TBudgetCase> {};

TEST_P(TMemoryGuard, AppendThatDoesNotFitThrowsAndKeepsEarlierLines) {
    std::uint64_t left = GetParam().budget;
    bool refused = false;
    // Each granted request is taken off the budget. With 300000 and requests of 70000, say, four
    // would pass and the fifth find only 20000 left. A refusal takes nothing, so a smaller request
    // could still pass later.
    TViewListing listing(view, [&](std::uint64_t bytes) {
        if (bytes > left) {
            refused = true;
            return false;
        }
        left -= bytes;
        return true;
    });
    listing.Clear();
    std::size_t appended = 0;
    try {
        // The count rises only after an append has returned, so it holds the number of lines kept
        // when the exception comes. The upper limit ends the test if nothing is ever refused.
        for (; appended < 1000000; ++appended)
            listing.Append(ListingLine(appended));
        FAIL() << "no EOutOfMemory";
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), "Out of memory");
    }
    EXPECT_TRUE(refused);
    EXPECT_GT(appended, 0u);
    // The line that was refused must leave no trace: only the kept lines and the empty last one
    // count.
    ASSERT_EQ(view.LineCount(), appended + 1);
    for (std::size_t i : {std::size_t{0}, appended / 2, appended - 1})
        EXPECT_EQ(view.LineText(i), QString::fromStdString(ListingLine(i))) << i;
    EXPECT_EQ(view.LineText(appended), QString());

    // The view goes on working: typing, and appending once memory is there.
    view.SetCaretPos({appended, 0});
    // The budget is still as good as spent here, with nothing left at all in the first row, and
    // typing a few characters has to work all the same.
    QTest::keyClicks(&view, QStringLiteral("typed"));
    EXPECT_EQ(view.LineText(appended), QStringLiteral("typed"));
    left = UINT64_MAX;
    listing.Append("next");
    EXPECT_EQ(view.LineText(appended + 1), QStringLiteral("next"));
    // The kept lines, "typed", "next" and the empty line after it.
    EXPECT_EQ(view.LineCount(), appended + 3);
}

INSTANTIATE_TEST_SUITE_P(ListingView, TMemoryGuard, ::testing::ValuesIn(kBudgetCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TListingViewTest, GrowthIsAskedOnlyWhenABlockFillsUp) {
    int asked = 0;
    // Grants everything and only counts. Asking for each line would give 100000 questions, while
    // 2.3 MB in blocks of 65536 bytes fill about 36, which leaves some margin below the limit of
    // 100 for other growth.
    TViewListing listing(view, [&](std::uint64_t) {
        ++asked;
        return true;
    });
    listing.Clear();
    for (std::size_t i = 0; i < 100000; ++i)
        listing.Append(ListingLine(i));
    // About 2.3 MB of text in blocks of 64 KiB: a few dozen questions.
    EXPECT_GT(asked, 10);
    EXPECT_LT(asked, 100);
}

}  // namespace
