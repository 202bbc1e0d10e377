// Qt's own texts in the window's language: the buttons and labels of the
// standard dialogs (the file dialog of "save as PNG", the message boxes) and
// the context menus of the edits come from Qt's translation catalogue.
#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

// Loads Qt's catalogue for locale (qtbase_<language>.qm from Qt's
// translations folder) and installs it in application, which owns it, and
// returns it. Returns null, changing nothing, where there is none for the
// locale: the texts then stay Qt's English ones.
QTranslator* InstallQtTranslations(QCoreApplication& application,
                                   const QLocale& locale = QLocale());
