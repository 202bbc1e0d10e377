// The window's own language: Russian as written in the code, English from
// the translation table built into the program, for a locale whose language
// is English. The engine's texts (the listing, its error messages) are not
// translated.
#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

// The window's text for source, a Russian text in UTF-8 as the code writes
// it: the installed table's English one, or source itself. Every text of the
// window and the explorer goes through here, under one context, so that the
// table has one list of them.
QString Translated(const char* source);

// The context under which the table holds every text.
inline constexpr char kInterfaceContext[] = "Vitrell";

// Loads the English table and installs it in application, which owns it, and
// returns it, where locale's language is English; else returns null and
// changes nothing, so the window stays Russian.
QTranslator* InstallInterfaceLanguage(QCoreApplication& application,
                                      const QLocale& locale = QLocale());

// Whether the English table is installed: the start texts then take the
// locale's separator instead of the Russian ",".
bool EnglishInterface();
