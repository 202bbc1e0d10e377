// The English table, compiled from translations/vitrell_en.ts at build time
// and built into the program as a resource.
#include "ui/window/interface_language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

bool englishInstalled = false;

}  // namespace

QString Translated(const char* source) {
    return QCoreApplication::translate(kInterfaceContext, source);
}

QTranslator* InstallInterfaceLanguage(QCoreApplication& application, const QLocale& locale) {
    if (locale.language() != QLocale::English)
        return nullptr;
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral(":/i18n/vitrell_en.qm"))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    // Forgotten when the table goes, so a test that removes it leaves a
    // Russian window behind.
    englishInstalled = true;
    QObject::connect(translator, &QObject::destroyed, [] { englishInstalled = false; });
    return translator;
}

bool EnglishInterface() {
    return englishInstalled;
}
