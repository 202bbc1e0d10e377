// The English interface: the table lrelease compiled from the .ts, installed
// as the entry installs it, leaves no Russian in any text or accessible name
// of the window and the explorer, and its start texts run as they stand.
#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTranslator>
#include <QXmlStreamReader>

#include "tests/ui/ui_test_support.h"
#include "ui/explorer/explorer_link.h"
#include "ui/explorer/explorer_window.h"
#include "ui/plots/plot_image.h"
#include "ui/window/interface_language.h"
#include "ui/window/uMain.h"

namespace {

const QRegularExpression kCyrillic(QStringLiteral("\\p{Cyrillic}"));

// Every text a user or a screen reader meets on object and its children,
// each with where it was found, for the failure's message.
QStringList TextsOf(const QObject& root) {
    QStringList texts;
    const auto add = [&texts](const QObject* object, const char* what, const QString& text) {
        if (!text.isEmpty())
            texts << object->objectName() + QStringLiteral(" ") + QLatin1String(what) +
                         QStringLiteral(": ") + text;
    };
    QList<const QObject*> objects{&root};
    for (const QObject* child : root.findChildren<QObject*>())
        objects << child;
    for (const QObject* object : objects) {
        if (const auto* widget = qobject_cast<const QWidget*>(object)) {
            add(object, "title", widget->windowTitle());
            add(object, "tooltip", widget->toolTip());
            add(object, "name", widget->accessibleName());
            add(object, "description", widget->accessibleDescription());
            if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(
                    const_cast<QWidget*>(widget))) {  // Qt's API takes no const
                add(object, "accessible name", a->text(QAccessible::Name));
                add(object, "accessible description", a->text(QAccessible::Description));
            }
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(object))
            add(object, "text", button->text());
        if (const auto* label = qobject_cast<const QLabel*>(object))
            add(object, "text", label->text());
        if (const auto* tabs = qobject_cast<const QTabWidget*>(object)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(object, "tab", tabs->tabText(i));
        }
        if (const auto* box = qobject_cast<const QComboBox*>(object)) {
            for (int i = 0; i < box->count(); ++i)
                add(object, "item", box->itemText(i));
        }
        if (const auto* action = qobject_cast<const QAction*>(object)) {
            add(object, "action", action->text());
            add(object, "action tooltip", action->toolTip());
        }
    }
    return texts;
}

QStringList Russian(const QStringList& texts) {
    QStringList russian;
    for (const QString& text : texts) {
        if (text.contains(kCyrillic))
            russian << text;
    }
    return russian;
}

// The entries of a context menu, as opened by the right button on widget.
QStringList MenuTexts(QWidget* widget) {
    const QPoint at(40, 30);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
        return {QStringLiteral("no menu opened")};
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    menu->close();
    return texts;
}

class EnglishInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        english.reset(
            InstallInterfaceLanguage(*qApp, QLocale(QLocale::English, QLocale::UnitedStates)));
        ASSERT_NE(english, nullptr);
        window = std::make_unique<TfMain>(nullptr, [] { return QStringLiteral("."); });
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The table goes first: a window made after it is Russian again.
    std::unique_ptr<QTranslator> english;
    std::unique_ptr<TfMain> window;
    TErrorRecorder errors;
};

TEST_F(EnglishInterfaceTest, WindowAndExplorerSpeakEnglishAndTheStartTextsRun) {
    EXPECT_EQ(window->bOk->text(), QStringLiteral("&Calculate"));
    // Each button keeps a letter of its own: "&Close" once shared C with
    // Calculate, and Alt+C then only moved the focus.
    const QKeySequence keys[] = {window->bOk->shortcut(), window->bhelp->shortcut(),
                                 window->bclose->shortcut()};
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_NE(keys[0], keys[2]);
    EXPECT_NE(keys[1], keys[2]);
    EXPECT_EQ(window->eh->text(), QStringLiteral("0.007"));
    EXPECT_EQ(window->ef1->text(), QStringLiteral("0.1"));
    EXPECT_EQ(Russian(TextsOf(*window)), QStringList());
    EXPECT_EQ(Russian(MenuTexts(window->iimg)), QStringList());

    // The first click runs with the texts as they stand.
    ClickButton(window->bOk);
    EXPECT_EQ(errors.texts, QStringList());
    EXPECT_EQ(Russian(TextsOf(*window)), QStringList());

    // «Explore…», the plot menu's third entry.
    const QPoint at(40, 30);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, window->iimg->mapToGlobal(at));
    QApplication::sendEvent(window->iimg, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* explore = menu->actions().value(2);
    ASSERT_NE(explore, nullptr);
    EXPECT_EQ(explore->text(), QStringLiteral("&Explore…"));
    menu->close();
    explore->trigger();
    RunPostedWork();
    TExplorerWindow* explorer = window->Explorer().Window();
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->windowTitle(), QStringLiteral("Explorer"));
    for (int i = 0; i < explorer->tviews->count(); ++i) {
        explorer->tviews->setCurrentIndex(i);
        SCOPED_TRACE(explorer->tviews->tabText(i).toStdString());
        EXPECT_EQ(Russian(TextsOf(*explorer)), QStringList());
    }
    EXPECT_EQ(errors.texts, QStringList());
}

// A window made without the table, as under any other locale, is Russian and
// keeps "," in its start texts.
TEST(InterfaceLanguage, OnlyAnEnglishLocaleInstallsTheTable) {
    for (const QLocale& locale : {QLocale(QLocale::Russian, QLocale::Russia), QLocale::c(),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        const std::unique_ptr<QTranslator> none(InstallInterfaceLanguage(*qApp, locale));
        EXPECT_EQ(none, nullptr);
        EXPECT_FALSE(EnglishInterface());
    }
    const TfMain window(nullptr, [] { return QStringLiteral("."); });
    EXPECT_EQ(window.bOk->text(), QStringLiteral("&Вычислить"));
    EXPECT_EQ(window.eh->text(), QStringLiteral("0,007"));
}

// Every source text of the table has its English text, finished, and no
// text is there twice.
TEST(InterfaceLanguage, EveryTextOfTheTableHasAFinishedEnglishTranslation) {
    QFile file(QStringLiteral(VITRELL_TRANSLATIONS_TS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << VITRELL_TRANSLATIONS_TS;
    QXmlStreamReader xml(&file);
    QSet<QString> sources;
    QString source;
    int messages = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
            EXPECT_FALSE(sources.contains(source)) << source.toStdString();
            sources.insert(source);
        } else if (xml.name() == QLatin1String("translation")) {
            ++messages;
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString translation = xml.readElementText();
            SCOPED_TRACE(source.toStdString());
            EXPECT_TRUE(type.isEmpty()) << type.toStdString();
            EXPECT_FALSE(translation.isEmpty());
            EXPECT_FALSE(translation.contains(kCyrillic)) << translation.toStdString();
            // The same places to fill, so that no number is lost.
            for (const QString& place : {QStringLiteral("%1"), QStringLiteral("%2"),
                                         QStringLiteral("%3"), QStringLiteral("%p%")})
                EXPECT_EQ(source.contains(place), translation.contains(place))
                    << place.toStdString();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(messages, 0);
    EXPECT_EQ(messages, sources.size());
}

}  // namespace
