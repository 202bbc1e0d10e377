// The window as a screen reader meets it: every control and plot named in
// words a person reads, the edits by their labels, the plots as pictures
// that can be copied and opened into their menu.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>

#include "tests/ui/ui_test_support.h"
#include "ui/plots/plot_image.h"

namespace {

// Asks Qt's accessibility layer about the widgets of a shown window, and so tests what a screen
// reader is told rather than what the form sets. The fixture opens a new window for each test.
// Names are checked twice, against a fixed table and by walking the window's children; the other
// tests follow the label relations of the edits and run the plots' actions, judging them by the
// clipboard and the open menu. Qt owns the interface returned here, so callers must not delete it.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A description of nullptr: the row checks only that there is one.
struct TNameCase {
    // The object name that findChild looks up, so renaming a widget in the form breaks its row.
    const char* control;
    const char* name;
    // An empty text is a demand too: the control must then report no description.
    const char* description;
};

const TNameCase kNames[] = {
    {"ef1", "X[0]", ""},
    {"ef2", "Y[0]", ""},
    {"ef3", "Z[0]", ""},
    {"ea1", "q", ""},
    {"ea2", "r", ""},
    {"ea3", "b", ""},
    {"ei", "i", "Quantity of steps"},
    {"eh", "h", "Point of step"},
    {"bOk", "Вычислить", ""},
    {"bclose", "Закрыть", ""},
    {"bhelp", "О программе", ""},
    {"cdat", "Подробно", ""},
    {"mmemo", "Результаты расчёта", ""},
    {"iimg", "График X1, X2, X3 от времени T", nullptr},
    {"iimg2", "Фазовый портрет X1 от X2", nullptr},
    {"iimg3", "Фазовый портрет X3 от X2", nullptr},
};

class AccessibleNames : public ::testing::Test {
protected:
    void SetUp() override { window = ShowWindow(); }

    std::unique_ptr<TfMain> window;
    // Built with the fixture, before SetUp opens the window, so a failure during the window's
    // creation is recorded as well.
    TErrorRecorder errors;
};

TEST_F(AccessibleNames, EachControlReadsAsAPersonWouldNameIt) {
    for (const TNameCase& row : kNames) {
        SCOPED_TRACE(row.control);
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(row.control));
        // An assertion rather than an expectation, since the lines below use the pointer; one
        // missing control therefore ends the test and leaves the later rows unchecked.
        ASSERT_NE(control, nullptr);
        QAccessibleInterface* accessible = Accessible(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(row.name));
        const QString description = accessible->text(QAccessible::Description);
        if (row.description != nullptr) {
            EXPECT_EQ(description, QString::fromUtf8(row.description));
        } else {
            // A plot says what it shows and what a click does.
            EXPECT_TRUE(description.contains(QStringLiteral("в зависимости от")))
                << description.toStdString();
            EXPECT_TRUE(description.contains(QStringLiteral("копирует рисунок")))
                << description.toStdString();
        }
    }
}

TEST_F(AccessibleNames, EveryFocusableControlAndPlotHasAName) {
    // Walks what is there rather than a list, so a control added later
    // without a name fails here.
    int checked = 0;
    // Direct children only, so the inner widgets of a composite control are not asked for names of
    // their own.
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Labels and the like take no focus and are passed over, but a plot is checked whatever
        // its focus policy.
        if (control->focusPolicy() == Qt::NoFocus &&
            qobject_cast<TPlotImage*>(control) == nullptr) {
            continue;
        }
        SCOPED_TRACE(control->objectName().toStdString());
        const QString name = Accessible(control)->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty());
        // A name that merely repeats the object name, such as "ef1", is not empty but tells a
        // listener nothing.
        EXPECT_NE(name, control->objectName());
        ++checked;
    }
    // Eight edits, three buttons, the check box, the listing and three plots. The count keeps the
    // loop from passing on nothing, as it would if the controls moved into a nested container; a
    // new control, even a named one, has to raise it.
    EXPECT_EQ(checked, 16);
    EXPECT_EQ(Accessible(window.get())->text(QAccessible::Name), window->windowTitle());
}

TEST_F(AccessibleNames, EachEditIsLabelledByTheLabelBesideIt) {
    const std::pair<QLabel*, QLineEdit*> pairs[] = {
        {window->Label9, window->ef1}, {window->Label10, window->ef2},
        {window->Label2, window->ef3}, {window->Label3, window->ea1},
        {window->Label4, window->ea2}, {window->Label5, window->ea3},
        {window->Label7, window->ei},  {window->Label1, window->eh}};
    for (const auto& [label, edit] : pairs) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_EQ(label->buddy(), edit);
        bool labelled = false;
        // The buddy is only the label's own setting; this relation is what reaches a screen
        // reader.
        for (const auto& [other, relation] : Accessible(edit)->relations(QAccessible::Label)) {
            labelled = labelled || other->object() == label;
        }
        EXPECT_TRUE(labelled);
        // The caption stays as the form has it; only the name drops the " =".
        EXPECT_TRUE(label->text().contains(u'='));
    }
}

TEST_F(AccessibleNames, APlotIsAPictureWhosePressCopiesIt) {
    ClickButton(window->bOk);
    for (TPlotImage* image : {window->iimg, window->iimg2, window->iimg3}) {
        SCOPED_TRACE(image->objectName().toStdString());
        QAccessibleInterface* accessible = Accessible(image);
        EXPECT_EQ(accessible->role(), QAccessible::Graphic);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->actionNames(),
                  QStringList({QAccessibleActionInterface::pressAction(),
                               QAccessibleActionInterface::showMenuAction()}));
        // Overwrites the clipboard before each press, so a press that copies nothing cannot pass
        // on an image that was there before.
        QGuiApplication::clipboard()->setText(QStringLiteral("left by someone else"));
        actions->doAction(QAccessibleActionInterface::pressAction());
        // QImage compares images of different formats as unequal, so the clipboard's image is
        // first brought to RGB32.
        EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                  image->Picture());
    }
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(AccessibleNames, APlotsShowMenuActionOpensItsMenu) {
    // The action must return with the menu still open, because the next statement looks it up; a
    // menu run in its own event loop would hold the test here.
    Accessible(window->iimg3)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::showMenuAction());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parentWidget(), window->iimg3);
    // Closed so that no popup is left to take the input of later tests.
    menu->close();
}

}  // namespace
