// The program's entry: the application, its title, version and icon, the one
// window and the event loop. Start-up guards itself; failures inside the
// window's handlers never reach here, the handlers show them. Without a
// display the program says so in one line and ends with status 1.
#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>

#include "core/exceptions.h"
#include "ui/window/app_icon.h"
#include "ui/window/error_box.h"
#include "ui/window/interface_language.h"
#include "ui/window/qt_translations.h"
#include "ui/window/start_messages.h"
#include "ui/window/uMain.h"
#include "vitrell_version.h"

namespace {

// Without an application object there is no box to show; the terminal is
// then the only place left for the message.
void ReportStartFailure(bool haveApplication, const std::string& message) {
    if (haveApplication) {
        ShowErrorBox(message);
    } else {
        std::fprintf(stderr, "Vitrell: %s\n", ErrorBoxText(message).toLocal8Bit().constData());
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    std::unique_ptr<QApplication> application;
    TStartMessages startMessages;
    try {
        application = std::make_unique<QApplication>(argc, argv);
        startMessages.Release();
        // The title names the program to the desktop and is the error box's caption.
        QApplication::setApplicationName(QStringLiteral("Vitrell"));
        QApplication::setApplicationVersion(QString::fromLatin1(kVitrellVersion));
        // Ties the window to its desktop entry, so the desktop shows its name and icon.
        QGuiApplication::setDesktopFileName(QString::fromLatin1(kVitrellAppId));
        QApplication::setWindowIcon(ButterflyIcon());
        // Qt's dialogs and menus in the locale's language, where Qt has it.
        InstallQtTranslations(*application);
        // The window's own texts in English where the locale's language is
        // English; Russian, as written, under any other.
        InstallInterfaceLanguage(*application);
        TfMain fMain;
        fMain.show();
        QApplication::exec();
    } catch (const Exception& e) {
        startMessages.Release();
        ReportStartFailure(application != nullptr, e.Message());
    } catch (...) {
        startMessages.Release();
        ReportStartFailure(application != nullptr, {});
    }
    return 0;
}
