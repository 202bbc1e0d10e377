// Qt's own texts in a Russian window: the standard buttons of its dialogs
// and the context menu of its edits, from Qt's catalogue for the locale.
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

#include "ui/window/qt_translations.h"

namespace {

QStringList ActionTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);  // without its keys
    }
    return texts;
}

// The fault: the file dialog of "save as PNG" said "Save" and "Cancel", and
// the edits' menus "Copy" and "Paste", in a Russian window.
TEST(QtTranslations, StandardButtonsAndEditMenusSpeakRussianUnderRuRu) {
    const QString catalogue =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ru.qm");
    if (!QFileInfo::exists(catalogue)) {
        GTEST_SKIP() << catalogue.toStdString() << " is missing: scripts/install-deps.sh adds it";
    }
    std::unique_ptr<QTranslator> translator(
        InstallQtTranslations(*qApp, QLocale(QLocale::Russian, QLocale::Russia)));
    ASSERT_NE(translator, nullptr);

    const QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    const QStringList texts = ActionTexts(*menu);
    EXPECT_TRUE(texts.contains(QStringLiteral("&Копировать")))
        << texts.join(QLatin1Char('|')).toStdString();

    // Removed with its translator, which the application no longer holds.
    translator.reset();
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("Cancel"));
}

TEST(QtTranslations, NoneForALanguageQtHasNoCatalogueFor) {
    EXPECT_EQ(InstallQtTranslations(*qApp, QLocale(QLocale::Swahili, QLocale::Kenya)), nullptr);
    EXPECT_EQ(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
              QStringLiteral("Cancel"));
}

}  // namespace
