// The window as built: every control where the form puts it, the tab order,
// the keys and the three buttons.
#include <functional>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "tests/ui/ui_test_support.h"
#include "ui/plots/plot_image.h"

namespace {

// Width and height of -1: a label, which sizes itself to its text. Tab
// position -1: the control takes no focus.
struct TControlCase {
    // This is the object name: findChild looks the control up by it, and the failure trace prints
    // it.
    const char* name;
    // Compared with the control's own meta-object name, so a subclass with its own Q_OBJECT in
    // place of the listed class fails the row.
    const char* className;
    // The position is relative to the parent, which the test also checks is the window itself.
    int x, y, width, height;
    // UTF-8, with the ampersand of a button kept. It is empty for the classes TextOf does not
    // read: the plots, the bevel and the listing.
    const char* text;
    // The index in the list TabCycle returns, so bOk is 0 and the control reached by the first Tab
    // is 1.
    int tabPosition;
};

// The rows with a tab position run from 0 to 12 without a gap. A control that gains focus needs
// its position here, a shift of those after it, and a new total in the test below.
const TControlCase kControls[] = {
    {"iimg", "TPlotImage", 8, 8, 345, 249, "", -1},
    {"iimg2", "TPlotImage", 360, 8, 618, 337, "", -1},
    {"Label1", "QLabel", 216, 533, -1, -1, "h = ", -1},
    {"Label2", "QLabel", 16, 517, -1, -1, "Z[0] =", -1},
    {"Label3", "QLabel", 32, 550, -1, -1, "q = ", -1},
    {"Label4", "QLabel", 32, 574, -1, -1, "r = ", -1},
    {"Label5", "QLabel", 32, 598, -1, -1, "b = ", -1},
    {"Bevel1", "QFrame", 16, 640, 329, 41, "", -1},
    {"Label9", "QLabel", 16, 469, -1, -1, "X[0] = ", -1},
    {"Label10", "QLabel", 16, 493, -1, -1, "Y[0] = ", -1},
    {"iimg3", "TPlotImage", 360, 352, 617, 337, "", -1},
    {"Label7", "QLabel", 216, 501, -1, -1, "i  =", -1},
    {"bOk", "QPushButton", 32, 648, 89, 25, "&Вычислить", 0},
    {"bclose", "QPushButton", 240, 648, 89, 25, "&Закрыть", 1},
    {"mmemo", "TListingView", 8, 280, 345, 177, "", 2},
    {"eh", "QLineEdit", 256, 536, 89, 21, "0,007", 3},
    {"ef3", "QLineEdit", 88, 520, 89, 21, "0,1", 4},
    {"ea1", "QLineEdit", 88, 552, 89, 21, "10", 5},
    {"ea2", "QLineEdit", 88, 576, 89, 21, "28", 6},
    {"ea3", "QLineEdit", 88, 600, 89, 21, "3", 7},
    {"ef1", "QLineEdit", 88, 472, 89, 21, "0,1", 8},
    {"ef2", "QLineEdit", 88, 496, 89, 21, "0,1", 9},
    {"ei", "QLineEdit", 256, 504, 89, 21, "1500", 10},
    {"cdat", "QCheckBox", 240, 576, 97, 17, "Подробно", 11},
    {"bhelp", "QPushButton", 128, 648, 105, 25, "&О программе", 12},
};

// The casts select by class. QLabel derives from QFrame, but a plain QFrame such as Bevel1 is no
// QLabel, so it falls through to the end.
QString TextOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    // QAbstractButton is the common base of QPushButton and QCheckBox, so this one branch serves
    // the three buttons and cdat.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    // A null QString compares equal to an empty one, so this matches the "" in the table.
    return {};
}

// The focus after each Tab, starting on bOk, until it comes back.
std::vector<QWidget*> TabCycle(TfMain& window) {
    std::vector<QWidget*> cycle;
    window.bOk->setFocus();
    cycle.push_back(QApplication::focusWidget());
    // The bound ends the loop if the focus gets stuck, for instance in a listing that keeps Tab as
    // text. The real cycle needs 13 presses: 12 add a control and the 13th returns to bOk.
    for (int i = 0; i < 20; ++i) {
        // The key goes to whichever widget has the focus now, so each control has to pass Tab on
        // itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == window.bOk) {
            break;
        }
        cycle.push_back(QApplication::focusWidget());
    }
    return cycle;
}

// Members are built before SetUp runs, so the error recorder already exists when the window is
// made. Both are new for each test.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override { window = ShowWindow(); }
    // Whether a run has happened: the first run creates the plots' pictures.
    bool RunHappened() const { return window->iimg->HasPicture(); }

    // A test may assign another window here. The new one is built before the old one is destroyed,
    // because the right-hand side is evaluated first.
    std::unique_ptr<TfMain> window;
    TErrorRecorder errors;
};

TEST_F(MainWindow, EveryControlStandsWhereTheFormPutsIt) {
    // Taken once, before the loop, since walking the cycle moves the focus and the rows only need
    // to look up their place in it.
    const std::vector<QWidget*> cycle = TabCycle(*window);
    for (const TControlCase& row : kControls) {
        SCOPED_TRACE(row.name);
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(row.name));
        // An ASSERT, because the lines below dereference the pointer. A missing control ends the
        // whole test, not just its row.
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), row.className);
        EXPECT_EQ(control->parentWidget(), window.get());
        EXPECT_EQ(control->pos(), QPoint(row.x, row.y));
        if (row.width >= 0) {
            EXPECT_EQ(control->size(), QSize(row.width, row.height));
            EXPECT_EQ(control->font().pixelSize(), 11);
        } else {
            // A label is as large as its text in the label font.
            EXPECT_EQ(control->size(), control->sizeHint());
            EXPECT_EQ(control->font().pixelSize(), 19);
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
            EXPECT_FALSE(edit->isReadOnly());
        }
        EXPECT_EQ(TextOf(control), QString::fromUtf8(row.text));
        // Searching by pointer turns the place in the cycle into the tab position. For eh the
        // iterator is three past the start, giving 3; a control that is not found gives -1, as the
        // labels, plots and bevel expect.
        const auto at = std::find(cycle.begin(), cycle.end(), control);
        const int position = at == cycle.end() ? -1 : static_cast<int>(at - cycle.begin());
        EXPECT_EQ(position, row.tabPosition);
    }
    // Catches a focusable widget that has no row in the table, which the loop above cannot notice.
    EXPECT_EQ(cycle.size(), 13u);
}

TEST_F(MainWindow, FieldsNameTheirControls) {
    // The placement test finds controls by object name and would miss two fields swapped in the
    // window. This one starts from the fields, which the other tests use.
    const std::pair<const char*, QWidget*> fields[] = {
        {"bOk", window->bOk},       {"bclose", window->bclose},   {"mmemo", window->mmemo},
        {"iimg", window->iimg},     {"iimg2", window->iimg2},     {"eh", window->eh},
        {"ef3", window->ef3},       {"ea1", window->ea1},         {"ea2", window->ea2},
        {"ea3", window->ea3},       {"Label1", window->Label1},   {"Label2", window->Label2},
        {"Label3", window->Label3}, {"Label4", window->Label4},   {"Label5", window->Label5},
        {"Bevel1", window->Bevel1}, {"ef1", window->ef1},         {"ef2", window->ef2},
        {"Label9", window->Label9}, {"Label10", window->Label10}, {"iimg3", window->iimg3},
        {"ei", window->ei},         {"Label7", window->Label7},   {"cdat", window->cdat},
        {"bhelp", window->bhelp},
    };
    for (const auto& [name, field] : fields) {
        SCOPED_TRACE(name);
        EXPECT_EQ(field->objectName(), QString::fromLatin1(name));
    }
}

TEST_F(MainWindow, StartsAsTheFormDescribesIt) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Программа для изучения Vitrell"));
    EXPECT_EQ(window->size(), QSize(983, 689));
    EXPECT_EQ(window->font().pixelSize(), 11);
    EXPECT_EQ(QApplication::focusWidget(), window->bOk);
    EXPECT_FALSE(window->cdat->isChecked());
    // An empty listing counts as one empty line, so later line counts are one higher than the
    // lines written.
    EXPECT_EQ(window->mmemo->LineCount(), 1u);
    EXPECT_EQ(window->mmemo->LineText(0), QString());
    EXPECT_EQ(window->mmemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window->mmemo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // RunHappened relies on this: iimg has no picture until a run, so a picture there is proof of
    // one.
    for (TPlotImage* image : {window->iimg, window->iimg2, window->iimg3}) {
        SCOPED_TRACE(image->objectName().toStdString());
        EXPECT_FALSE(image->HasPicture());
        EXPECT_TRUE(image->Picture().isNull());
    }
    for (QPushButton* button : {window->bOk, window->bclose, window->bhelp}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->icon().isNull());
    }
    // Centred on the screen, give or take the pixels a frame may take.
    const QRect screen = window->screen()->availableGeometry();
    // manhattanLength adds the horizontal and vertical offsets, so 3 pixels across and 5 down make
    // 8 and still pass.
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 8);
}

TEST_F(MainWindow, OnlyTheStepEditsCarryTooltips) {
    // The search is recursive, so it also reaches widgets inside the controls, such as the
    // listing's viewport and scroll bars.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        SCOPED_TRACE(control->objectName().toStdString());
        if (control == window->eh) {
            EXPECT_EQ(control->toolTip(), QStringLiteral("Point of step"));
        } else if (control == window->ei) {
            EXPECT_EQ(control->toolTip(), QStringLiteral("Quantity of steps"));
        } else {
            EXPECT_EQ(control->toolTip(), QString());
        }
    }
}

TEST_F(MainWindow, EnterInAnEditOrOnTheCheckBoxRunsACalculation) {
    // The casts give the braced list a single element type. Without them the loop could not deduce
    // one from edits and a check box.
    for (QWidget* control : {static_cast<QWidget*>(window->eh), static_cast<QWidget*>(window->ef3),
                             static_cast<QWidget*>(window->ea1), static_cast<QWidget*>(window->ea2),
                             static_cast<QWidget*>(window->ea3), static_cast<QWidget*>(window->ef1),
                             static_cast<QWidget*>(window->ef2), static_cast<QWidget*>(window->ei),
                             static_cast<QWidget*>(window->cdat)}) {
        // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so a handler that
        // knows just one of them would fail here.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(control->objectName().toStdString() +
                         (key == Qt::Key_Return ? " Return" : " keypad Enter"));
            // Replaces the listing with the program's description. Otherwise the lines of the
            // previous pass would still be there, and the check would hold even if the key did
            // nothing.
            window->bhelp->click();
            control->setFocus();
            QTest::keyClick(control, key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            // The key press merely posts the run. The listing has to be read after the posted work
            // is done.
            RunPostedWork();
            EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
            EXPECT_EQ(QApplication::focusWidget(), control);
        }
    }
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(MainWindow, EnterOrSpaceRightAfterStartRunsACalculation) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Space");
        // A new window for each key brings back the starting focus and an empty listing, so the
        // first pass cannot satisfy the second.
        window = ShowWindow();
        ASSERT_EQ(QApplication::focusWidget(), window->bOk);
        QTest::keyClick(QApplication::focusWidget(), key);
        RunPostedWork();
        EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
    }
}

TEST_F(MainWindow, EnterOrSpaceOnAFocusedButtonClicksThatButton) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QTest::toString(key));
        window->bhelp->setFocus();
        // The run fills the listing with other text first, so the description found below must
        // come from this key press.
        ClickButton(window->bOk);
        QTest::keyClick(window->bhelp, key);
        // The description is five lines long. Run lines here would mean that the key had reached
        // the default button bOk instead of the focused one.
        EXPECT_EQ(ListingLines(*window->mmemo).size(), 5);
        EXPECT_EQ(window->mmemo->LineText(0),
                  QStringLiteral(" Название: программа для изучения Vitrell"));
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(MainWindow, EnterOnTheCloseButtonClosesTheWindow) {
    window->bclose->setFocus();
    QTest::keyClick(window->bclose, Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    // With bOk as the default button, Return could have started a calculation. No picture shows
    // that the focused button took the key.
    EXPECT_FALSE(RunHappened());
}

TEST_F(MainWindow, EnterInTheListingTypesANewLine) {
    window->mmemo->setFocus();
    QTest::keyClicks(window->mmemo, QStringLiteral("ab"));
    QTest::keyClick(window->mmemo, Qt::Key_Return);
    QTest::keyClicks(window->mmemo, QStringLiteral("c"));
    EXPECT_EQ(window->mmemo->PlainText(), QStringLiteral("ab\nc"));
    // Return is text in the listing and must not reach the default button, unlike Return in an
    // edit.
    EXPECT_FALSE(RunHappened());
}

TEST_F(MainWindow, EscapeDoesNothing) {
    // One control of each kind that takes the focus: a button, an edit, the check box and the
    // listing. Each may treat Escape in its own way.
    for (QWidget* control :
         {static_cast<QWidget*>(window->bOk), static_cast<QWidget*>(window->ef1),
          static_cast<QWidget*>(window->cdat), static_cast<QWidget*>(window->mmemo)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), control);
    }
    EXPECT_FALSE(RunHappened());
    EXPECT_EQ(window->mmemo->PlainText(), QString());
    EXPECT_EQ(window->ef1->text(), QStringLiteral("0,1"));
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(MainWindow, EachButtonTakesAltWithItsUnderlinedLetter) {
    // Delivery of the keys is Qt's; the end-to-end tests press them for real.
    EXPECT_EQ(window->bOk->shortcut(),
              QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(0x0412))));
    EXPECT_EQ(window->bclose->shortcut(),
              QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(0x0417))));
    EXPECT_EQ(window->bhelp->shortcut(),
              QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(0x041E))));
    // No other control claims a key of its own.
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        // What remains includes cdat, whose text has no ampersand and therefore gives it no
        // shortcut.
        if (button != window->bOk && button != window->bclose && button != window->bhelp) {
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_TRUE(button->shortcut().isEmpty());
        }
    }
}

// An accelerator, pressed from an edit, and what must stand right after it,
// before any event is processed: the click is not delayed.
struct TAcceleratorCase {
    const char* name;
    // The upper-case Cyrillic letter. Qt's key code for it is its Unicode value, so В is 0x0412
    // both here and in the shortcut test above.
    char16_t letter;
    // Called at the end of the row, after the posted work has run if the window is still visible.
    std::function<void(const TfMain&)> check;
};

TEST_F(MainWindow, AnAcceleratorClicksAtOnceAndAKeyAfterItActsAfter) {
    const TAcceleratorCase rows[] = {
        {"calculate", u'В',
         [](const TfMain& w) { EXPECT_EQ(ListingLines(*w.mmemo), kDefaultRunLines); }},
        {"about", u'О',
         [](const TfMain& w) {
             EXPECT_EQ(w.mmemo->LineText(0),
                       QStringLiteral(" Название: программа для изучения Vitrell"));
         }},
        {"close", u'З', [](const TfMain& w) { EXPECT_FALSE(w.isVisible()); }},
    };
    for (const TAcceleratorCase& row : rows) {
        SCOPED_TRACE(row.name);
        window = ShowWindow();
        // The focus starts in an edit, so the accelerator has to work from there without the
        // button being focused first.
        window->ef1->setFocus();
        QTest::sendKeyEvent(QTest::Click, window->ef1, Qt::Key(row.letter),
                            QString(QChar(row.letter)), Qt::AltModifier);
        // The "close" row has hidden the window by now, so there is nothing left to type into.
        if (window->isVisible()) {
            // The digit typed next, even before the run has started, lands
            // in the edit after the run, not in the texts the run read.
            QTest::keyClick(window->ef1, Qt::Key_2, Qt::NoModifier);
            RunPostedWork();
            EXPECT_EQ(window->ef1->text(), QStringLiteral("0,12"));
        }
        // For "calculate" this also proves the order: had the run read 0,12 from ef1 instead of
        // 0,1, its lines would differ from the default ones.
        row.check(*window);
    }
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(MainWindow, TheCalculateButtonIsDrawnAsTheDefaultButtonWhereverTheFocusIs) {
    window->ef1->setFocus();
    const QImage asDefault = window->bOk->grab().toImage();
    for (QWidget* control :
         {static_cast<QWidget*>(window->bclose), static_cast<QWidget*>(window->mmemo),
          static_cast<QWidget*>(window->cdat), static_cast<QWidget*>(window->ea1),
          static_cast<QWidget*>(window->bhelp)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->setFocus();
        // In a QDialog an auto-default button becomes the default when it gets the focus. Here bOk
        // has to keep that role while bclose or bhelp is focused.
        EXPECT_TRUE(window->bOk->isDefault());
        EXPECT_EQ(window->bOk->grab().toImage(), asDefault);
    }
    // Drawn differently from the same button that is not the default.
    window->ef1->setFocus();
    // The counter-check: if the style drew both states alike, the comparisons in the loop would
    // prove nothing. The focus is back on ef1, as for the reference picture, so the default flag
    // is the one difference.
    window->bOk->setDefault(false);
    EXPECT_NE(window->bOk->grab().toImage(), asDefault);
}

TEST_F(MainWindow, AnEditTakesATextOfAnyLengthWhole) {
    // Cut at Qt's default limit of 32767 the text would be all zeros and
    // convert; whole, it fails and the box quotes all of it.
    const QString text = QString(39999, u'0') + u'x';
    // This includes ei, the step count, which is read as a floating point number too and so gives
    // the same message.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QString before = edit->text();
        QGuiApplication::clipboard()->setText(text);
        edit->selectAll();
        edit->paste();
        EXPECT_EQ(edit->text().size(), text.size());
        // Leaves the list empty for this edit's run, so the comparison below demands exactly one
        // message.
        errors.texts.clear();
        ClickButton(window->bOk);
        EXPECT_EQ(
            errors.texts,
            QStringList{QStringLiteral("'%1' is not a valid floating point value.").arg(text)});
        // Restored so that the next pass has a single bad text and its message can only come from
        // the edit under test.
        edit->setText(before);
    }
}

TEST_F(MainWindow, CloseButtonEndsWithoutAsking) {
    window->bclose->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(errors.texts.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindow, DetailedRunOfTwoStepsListsEveryBlock) {
    window->cdat->setChecked(true);
    window->ei->setText(QStringLiteral("2"));
    ClickButton(window->bOk);
    const QStringList lines = ListingLines(*window->mmemo);
    // 3 lines for the start, 5 for each of the two steps, 5 for the closing block and 8 from the
    // maxima on, 26 in all. For the default 1500 steps the same sum is 3 + 7500 + 5 + 8 = 7516.
    ASSERT_EQ(lines.size(), 3 + 5 + 5 + 5 + 8);
    EXPECT_EQ(lines.mid(0, 8),
              QStringList({"X1.x [ 0 ]= 0,1", "X1.t [ 0 ]= 0", " ", "X1.x [ 1 ]= 0,1012390836365",
                           "X2.x [ 1 ]= 0,118940278443649", "X3.x [ 1 ]= 0,0980117531831538",
                           "X.t [ 1 ]= 0,007", " "}));
    // The closing block begins at 3 + 5 + 5 = 13, and its fourth line, 16, holds the time. The
    // maxima follow at 18.
    EXPECT_TRUE(lines.at(16).startsWith(QStringLiteral("X.t  [ 2 ]= ")));
    EXPECT_TRUE(lines.at(18).startsWith(QStringLiteral("Max( X1[i].X )= ")));
    EXPECT_TRUE(errors.texts.isEmpty());
}

// Counts the paints a widget receives.
class TPaintCounter : public QObject {
public:
    // Returning false lets the event go on to the viewport. Returning true would swallow the paint
    // being counted.
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

TEST_F(MainWindow, TheListingPaintsOnceAfterTheRunNotPerLine) {
    TPaintCounter counter;
    // A scroll area draws its contents on the viewport, so the paint events arrive there and not
    // at mmemo itself.
    window->mmemo->viewport()->installEventFilter(&counter);
    window->cdat->setChecked(true);
    ClickButton(window->bOk);
    // A run that outlasts 50 ms looks at its events every 10 ms and may paint
    // then, on a slow or loaded machine; a paint per line would be 7,516.
    EXPECT_LT(counter.paints, 100);
    // The 7516 lines written, plus the empty one after the last line break.
    EXPECT_EQ(window->mmemo->LineCount(), 7516u + 1u);
    // repaint draws immediately, so the count must rise. This shows that the filter works and that
    // a low count above is not just a deaf counter.
    window->mmemo->viewport()->repaint();
    EXPECT_GE(counter.paints, 1);
    window->mmemo->viewport()->removeEventFilter(&counter);
}

TEST_F(MainWindow, FailedRunShowsTheBoxAndTheNextRunRecovers) {
    window->ef2->setText(QStringLiteral("abc"));
    ClickButton(window->bOk);
    EXPECT_EQ(errors.texts,
              QStringList{QStringLiteral("'abc' is not a valid floating point value.")});
    // The failed run leaves the listing empty: one line, as at the start.
    EXPECT_EQ(window->mmemo->LineCount(), 1u);
    for (TPlotImage* image : {window->iimg, window->iimg2, window->iimg3}) {
        SCOPED_TRACE(image->objectName().toStdString());
        // QImage equality also compares size and format, so the white picture has to match the
        // plot in both. The plots are blank here but no longer null.
        QImage white(image->size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(image->Picture(), white);
    }
    window->ef2->setText(QStringLiteral("0,1"));
    ClickButton(window->bOk);
    EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
    // Still the one message of the failed run; the good run has added none.
    EXPECT_EQ(errors.texts.size(), 1);
}

// A run that fails, by the edit whose text makes it fail.
struct TFailedRunCase {
    const char* name;
    // The object name of the edit that gets the bad text; the other edits keep their defaults.
    const char* edit;
    const char* text;
    // The whole message, compared exactly.
    const char* shown;
};

// The rows fail at different stages. 1e19 is a valid number but above the signed 64-bit limit of
// about 9.2e18, and 1e400 is above the largest double, about 1.8e308. 2000000000 is an acceptable
// count whose arrays cannot be allocated, and a zero step fails only in the plots.
const TFailedRunCase kFailedRuns[] = {
    {"text_not_a_number", "ef2", "abc", "'abc' is not a valid floating point value."},
    {"step_count_beyond_64_bits", "ei", "1e19", "Invalid floating point operation."},
    {"value_beyond_double", "ea1", "1e400", "Floating point overflow."},
    {"zero_step", "eh", "0", "Floating point division by zero."},
    {"arrays_beyond_memory", "ei", "2000000000", "Out of memory."},
};

TEST_F(MainWindow, FailedRunsShowTheirMessageAndTheWindowGoesOn) {
    for (const TFailedRunCase& row : kFailedRuns) {
        SCOPED_TRACE(row.name);
        auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(row.edit));
        ASSERT_NE(edit, nullptr);
        const QString before = edit->text();
        edit->setText(QString::fromUtf8(row.text));
        ClickButton(window->bOk);
        EXPECT_EQ(errors.texts, QStringList{QString::fromUtf8(row.shown)});
        // A failure leaves the text as typed, so the user can correct it.
        EXPECT_EQ(edit->text(), QString::fromUtf8(row.text));
        errors.texts.clear();
        // The good run after each failure shows that nothing of the failure lingers, and gives the
        // next row a clean start.
        edit->setText(before);
        ClickButton(window->bOk);
        EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
        EXPECT_TRUE(errors.texts.isEmpty());
    }
}

TEST_F(MainWindow, TheBoxOpensBesideWhatTheFailedRunLeft) {
    ClickButton(window->bOk);
    // The size of iimg2 in the table of controls; another size would make the comparisons with it
    // meaningless.
    QImage white(618, 337, QImage::Format_RGB32);
    white.fill(Qt::white);
    // A precondition: if the plot were white after a good run, the final check would pass without
    // any blanking.
    ASSERT_NE(window->iimg2->grab().toImage().convertToFormat(QImage::Format_RGB32), white);
    // A bad text blanks the plots before it fails; the box must not open over
    // the previous run's pictures.
    QImage shownWhenBoxOpened;
    // Called at the moment the error is shown, so it captures what the user would see beside the
    // box. If it is not called, the image stays null and the last comparison fails.
    SetErrorSink([&](const QString&) {
        // grab may deliver another pixel format, and images of different formats compare unequal,
        // hence the conversion.
        shownWhenBoxOpened = window->iimg2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    });
    window->ef1->setText(QStringLiteral("?"));
    ClickButton(window->bOk);
    EXPECT_EQ(shownWhenBoxOpened, white);
}

TEST_F(MainWindow, RunFailingInThePlotsKeepsTheListing) {
    // h = 0: the steps complete, then the time scale divides by zero.
    window->eh->setText(QStringLiteral("0"));
    ClickButton(window->bOk);
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("Floating point division by zero.")});
    const QStringList lines = ListingLines(*window->mmemo);
    // Only the closing block is there. The lines from the maxima on, which follow it in a complete
    // run, are missing.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.at(3), QStringLiteral("X.t  [ 1500 ]= 0"));
}

TEST_F(MainWindow, TextsAreReadAsTheyStand) {
    // Blanks are not trimmed, so a number between blanks fails as typed.
    window->ea1->setText(QStringLiteral("1 0"));
    ClickButton(window->bOk);
    // Dropping the blank would give 10, the default of ea1, and the run would succeed without a
    // message.
    EXPECT_EQ(errors.texts,
              QStringList{QStringLiteral("'1 0' is not a valid floating point value.")});
}

TEST_F(MainWindow, ALocaleChangeSwitchesTheSeparatorOfTheNextRun) {
    QString point = QStringLiteral(",");
    // The function passed in supplies the decimal separator, so the test can change it without
    // touching the system's locale.
    window = std::make_unique<TfMain>(nullptr, [&] { return point; });
    ClickButton(window->bOk);
    EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
    // The setting changes; the window reads it when it is told.
    point = QStringLiteral(".");
    ClickButton(window->bOk);
    // The window still uses the comma it read earlier: a new value in point has no effect until
    // the event below.
    EXPECT_EQ(ListingLines(*window->mmemo), kDefaultRunLines);
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(window.get(), &change);
    ClickButton(window->bOk);
    // eh, ef1, ef2 and ef3 all hold commas now, yet there is one message: the run stops at the
    // first text that fails, here that of eh.
    EXPECT_EQ(errors.texts,
              QStringList{QStringLiteral("'0,007' is not a valid floating point value.")});
    for (QLineEdit* edit : {window->ef1, window->ef2, window->ef3}) {
        edit->setText(QStringLiteral("0.1"));
    }
    window->eh->setText(QStringLiteral("0.007"));
    ClickButton(window->bOk);
    QStringList withPoints = kDefaultRunLines;
    // The separator applies to output as well, so the expected lines are the default ones with
    // each comma turned into a point.
    withPoints.replaceInStrings(QStringLiteral(","), QStringLiteral("."));
    EXPECT_EQ(ListingLines(*window->mmemo), withPoints);
    EXPECT_EQ(errors.texts.size(), 1);
}

}  // namespace
