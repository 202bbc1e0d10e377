// The shield of a busy window: input held while it stands acts after it, in
// the order given and before input given later, each key where the focus
// was when it came or a held key has moved it since; dropped input never acts; other windows and
// the close are not shielded.
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/window/input_shield.h"

namespace {

using TMode = TInputShield::TMode;

// A window with two edits, shown and active, the keyboard in the first.
class TTwoEdits {
public:
    TTwoEdits() : first(new QLineEdit(&window)), second(new QLineEdit(&window)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            ADD_FAILURE() << "the window did not become active";
        first->setFocus();
    }

    QWidget window;
    QLineEdit* first;
    QLineEdit* second;
};

void HandOnHeldInput() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

struct TShieldCase {
    const char* name;
    TMode mode;
    // Given while the shield stands, and with drop, dropped from then on.
    std::function<void(TTwoEdits&)> during;
    bool dropAfterwards;
    // Given after the shield, before the held input is handed on.
    const char* typedAfter;
    const char* wantFirst;
    const char* wantSecond;
};

const TShieldCase kShieldCases[] = {
    {"held_keys_act_in_order_before_later_ones", TMode::kHold,
     [](TTwoEdits& w) { QTest::keyClicks(w.first, QStringLiteral("ab")); }, false, "c", "abc", ""},
    {"held_tab_moves_the_keys_after_it", TMode::kHold,
     [](TTwoEdits& w) {
         QTest::keyClicks(w.first, QStringLiteral("a"));
         QTest::keyClick(w.first, Qt::Key_Tab);
         QTest::keyClicks(w.first, QStringLiteral("b"));
     },
     false, "c", "a", "bc"},
    {"held_click_gives_the_focus_to_the_keys_after_it", TMode::kHold,
     [](TTwoEdits& w) {
         QTest::mouseClick(w.second, Qt::LeftButton);
         QTest::keyClicks(w.first, QStringLiteral("b"));
     },
     false, "", "", "b"},
    // Qt moves the focus for a click as it comes, before the shield holds
    // it: a key held before the click still goes where the focus was.
    {"key_held_before_a_click_goes_where_the_focus_was", TMode::kHold,
     [](TTwoEdits& w) {
         QTest::keyClicks(w.first, QStringLiteral("a"));
         QTest::mouseClick(w.second, Qt::LeftButton);
         QTest::keyClicks(w.second, QStringLiteral("b"));
     },
     false, "", "a", "b"},
    {"held_input_is_dropped_with_the_drop", TMode::kHold,
     [](TTwoEdits& w) { QTest::keyClicks(w.first, QStringLiteral("ab")); }, true, "", "", ""},
    {"dropped_input_never_acts", TMode::kDrop,
     [](TTwoEdits& w) { QTest::keyClicks(w.first, QStringLiteral("ab")); }, false, "c", "c", ""},
};

TEST(InputShield, HoldsOrDropsTheWindowsInput) {
    for (const TShieldCase& row : kShieldCases) {
        SCOPED_TRACE(row.name);
        TTwoEdits w;
        {
            TInputShield shield(&w.window, row.mode);
            row.during(w);
            EXPECT_EQ(w.first->text(), QString());
            EXPECT_EQ(w.second->text(), QString());
            if (row.dropAfterwards) {
                shield.Drop();
                QTest::keyClicks(w.first, QStringLiteral("d"));
            }
        }
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(row.typedAfter));
        HandOnHeldInput();
        EXPECT_EQ(w.first->text(), QString::fromUtf8(row.wantFirst));
        EXPECT_EQ(w.second->text(), QString::fromUtf8(row.wantSecond));
    }
}

// Another window (a dialog, a box) gets its input, and Esc tells the
// dropping shield; the close reaches the window.
TEST(InputShield, LetsOtherWindowsAndTheCloseThrough) {
    TTwoEdits w;
    QLineEdit other;
    other.show();
    int escapes = 0;
    int closes = 0;
    TInputShield shield(
        &w.window, TMode::kDrop, [&] { ++escapes; }, [&] { ++closes; });
    QTest::keyClicks(&other, QStringLiteral("x"));
    EXPECT_EQ(other.text(), QStringLiteral("x"));
    QTest::keyClick(w.first, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    w.window.close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(w.window.isVisible());
}

}  // namespace
